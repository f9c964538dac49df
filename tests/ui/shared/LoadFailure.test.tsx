import { fireEvent, render, screen } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { LoadGate } from '@/shared/LoadFailure';

const TITLE = '보드를 불러오지 못했습니다';
const CAUSE = '데이터 파일이 손상되었습니다 (database disk image is malformed)';

function gate(cause: string | null, options: { framed?: boolean; retrying?: boolean } = {}) {
  const onRetry = vi.fn();
  const { container } = render(
    <LoadGate title={TITLE} cause={cause} onRetry={onRetry} {...options}>
      <input placeholder="새 항목" />
      <button type="button">+ 추가</button>
    </LoadGate>,
  );
  return { container, onRetry };
}

// A failed load blocks edits: the rows and their controls give way to the failure.
describe('a panel behind the load gate', () => {
  it('shows its rows and controls once loaded, and no failure', () => {
    gate(null);
    expect(screen.getByPlaceholderText('새 항목')).toBeTruthy();
    expect(screen.getByRole('button', { name: '+ 추가' })).toBeTruthy();
    expect(screen.queryByRole('alert')).toBeNull();
  });

  it.each([{ framed: false }, { framed: true }])('after a failed load (framed: $framed) draws only the failure, with its cause and "다시 시도"', ({ framed }) => {
    const { container, onRetry } = gate(CAUSE, { framed });
    expect(screen.queryByPlaceholderText('새 항목')).toBeNull();
    expect(screen.queryByRole('button', { name: '+ 추가' })).toBeNull();
    expect(screen.getByRole('alert').textContent).toBe(`${TITLE}${CAUSE}다시 시도`);
    expect(container.querySelectorAll('.section-card')).toHaveLength(framed ? 1 : 0);
    fireEvent.click(screen.getByRole('button', { name: '다시 시도' }));
    expect(onRetry).toHaveBeenCalledTimes(1);
  });

  it('keeps "다시 시도" from being pressed again while a load is on its way', () => {
    gate(CAUSE, { retrying: true });
    expect((screen.getByRole('button', { name: '다시 시도' }) as HTMLButtonElement).disabled).toBe(true);
  });
});

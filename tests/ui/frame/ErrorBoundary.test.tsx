import { fireEvent, render, screen } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { ErrorBoundary } from '@/frame/ErrorBoundary';

vi.mock('@/frame/reloadPage', () => ({ reloadPage: vi.fn() }));
const { reloadPage } = await import('@/frame/reloadPage');

function TimeBox(): never {
  throw new Error('slot out of range');
}

describe('ErrorBoundary', () => {
  it('draws its child while nothing fails', () => {
    render(
      <ErrorBoundary>
        <p>planner</p>
      </ErrorBoundary>,
    );
    expect(screen.getByText('planner')).toBeTruthy();
  });

  it('replaces everything with the error screen when a child throws while drawing', () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    render(
      <ErrorBoundary>
        <p>sidebar</p>
        <TimeBox />
      </ErrorBoundary>,
    );
    expect(screen.queryByText('sidebar')).toBeNull();
    expect(screen.getByText('Quelmora')).toBeTruthy();
    expect(screen.getByText('오류가 발생했습니다')).toBeTruthy();
    expect(screen.getByText('slot out of range')).toBeTruthy();
    const button = screen.getByRole('button', { name: '앱 새로고침' });
    expect(button.className).toBe('planner-btn primary');
    fireEvent.click(button);
    expect(reloadPage).toHaveBeenCalledTimes(1);
  });

  it('shows a thrown non-error value as text', () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    function Bad(): never {
      throw 'plain text failure';
    }
    render(
      <ErrorBoundary>
        <Bad />
      </ErrorBoundary>,
    );
    expect(screen.getByText('plain text failure')).toBeTruthy();
  });
});

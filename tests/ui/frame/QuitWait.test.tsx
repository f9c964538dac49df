import { fireEvent, render, screen } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { QuitWait } from '@/frame/QuitWait';
import { useHeldSavesStore } from '@/shared/heldSaves';

describe('the wait at the program\'s end', () => {
  it('shows nothing while the program runs or sends', () => {
    for (const quit of ['running', 'sending', 'done'] as const) {
      useHeldSavesStore.setState({ quit });
      const { container, unmount } = render(<QuitWait />);
      expect(container.textContent).toBe('');
      unmount();
    }
  });

  it('names what waits and why, and ends without it only when asked', () => {
    useHeldSavesStore.setState({
      quit: 'waiting',
      held: [
        { kind: 'Failed to save priorities:', name: '2026-12-17의 우선순위' },
        { kind: 'Failed to reorder kanban:', name: '칸반 Review 열의 순서' },
      ],
      causes: {
        'Failed to save priorities:': '다른 프로그램이 데이터 파일을 사용하고 있습니다 (database is locked)',
        'Failed to reorder kanban:': '다른 프로그램이 데이터 파일을 사용하고 있습니다 (database is locked)',
      },
    });
    render(<QuitWait />);
    const wait = screen.getByRole('alertdialog');
    expect(wait.textContent).toBe(
      '저장하지 못한 변경이 있어 종료를 기다리고 있습니다' +
        '아래 변경을 1초마다 다시 저장하고 있습니다. 모두 저장되면 프로그램이 저절로 종료됩니다.' +
        '2026-12-17의 우선순위칸반 Review 열의 순서' +
        '원인: 다른 프로그램이 데이터 파일을 사용하고 있습니다 (database is locked)' +
        '저장하지 않고 종료',
    );
    const button = screen.getByRole('button', { name: '저장하지 않고 종료' });
    const heading = screen.getByRole('heading', { name: '저장하지 못한 변경이 있어 종료를 기다리고 있습니다' });
    // The focus starts on nothing that acts: an Enter or a Space meant for the planner
    // drops nothing.
    expect(document.activeElement).toBe(heading);
    // Nothing reaches the planner behind it: no shortcut, and Tab stays on the wait.
    const shortcut = vi.fn();
    window.addEventListener('keydown', shortcut);
    for (const key of ['Enter', ' ']) {
      fireEvent.keyDown(document.activeElement as Element, { key });
      fireEvent.keyUp(document.activeElement as Element, { key });
    }
    expect(useHeldSavesStore.getState().quit).toBe('waiting');
    fireEvent.keyDown(heading, { key: 'z', ctrlKey: true });
    const tabFrom = (from: HTMLElement, shiftKey: boolean) => {
      from.focus();
      const moved = !fireEvent.keyDown(from, { key: 'Tab', shiftKey });
      return moved ? document.activeElement : 'the browser moves on';
    };
    expect(tabFrom(heading, false)).toBe(button);
    expect(tabFrom(heading, true)).toBe(button);
    expect(tabFrom(button, false)).toBe(button);
    expect(tabFrom(button, true)).toBe(button);
    window.removeEventListener('keydown', shortcut);
    expect(shortcut).not.toHaveBeenCalled();
    expect(useHeldSavesStore.getState().quit).toBe('waiting');
    fireEvent.click(button);
    expect(useHeldSavesStore.getState().quit).toBe('dropped');
    expect(screen.getByRole('alertdialog').textContent).toContain('저장하지 않고 종료하는 중입니다...');
  });
});

import { act, fireEvent, render, screen } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { ContextMenu } from '@/frame/ContextMenu';
import { clampMenuPosition, useContextMenuStore } from '@/shared/useContextMenuStore';

function setWindow(width: number, height: number) {
  Object.defineProperty(window, 'innerWidth', { configurable: true, value: width });
  Object.defineProperty(window, 'innerHeight', { configurable: true, value: height });
}

const item = (label: string, onClick = vi.fn(), danger?: boolean) => ({ label, onClick, danger });

describe('context menu position', () => {
  it('three entries near the bottom right of a 900 × 600 window stay inside it', () => {
    setWindow(900, 600);
    useContextMenuStore.getState().show(890, 590, [item('a'), item('b'), item('c')]);
    const { x, y, visible, items } = useContextMenuStore.getState();
    expect(x).toBeLessThanOrEqual(720);
    expect(y).toBeLessThanOrEqual(476);
    expect([x, y, visible, items.length]).toEqual([720, 476, true, 3]);
  });

  it.each([
    [100, 100, 3, 100, 100],
    [890, 10, 1, 720, 10],
    [10, 590, 20, 10, 0],
    [10, 550, 1, 10, 548],
  ])('(%d, %d) with %d entries goes to (%d, %d)', (x, y, count, ex, ey) => {
    expect(clampMenuPosition(x, y, count, 900, 600)).toEqual({ x: ex, y: ey });
  });

  it('hide keeps the entries', () => {
    useContextMenuStore.getState().show(1, 1, [item('a')]);
    useContextMenuStore.getState().hide();
    expect(useContextMenuStore.getState().visible).toBe(false);
    expect(useContextMenuStore.getState().items).toHaveLength(1);
  });
});

describe('ContextMenu', () => {
  it('draws one button per entry at the stored position, the danger one in the danger colour', () => {
    setWindow(900, 600);
    render(<ContextMenu />);
    act(() => useContextMenuStore.getState().show(30, 40, [item('복제'), item('삭제', vi.fn(), true)]));
    const menu = screen.getByRole('menu');
    expect([menu.style.left, menu.style.top]).toEqual(['30px', '40px']);
    const buttons = screen.getAllByRole('menuitem');
    expect(buttons.map((b) => b.textContent)).toEqual(['복제', '삭제']);
    expect(buttons[1].style.color).toBe('var(--text-danger)');
    expect(buttons[0].style.color).toBe('var(--text-primary)');
  });

  it('runs the entry before it closes, and the click does not reach the window', () => {
    vi.useFakeTimers();
    const order: string[] = [];
    const onWindowClick = vi.fn();
    window.addEventListener('click', onWindowClick);
    render(<ContextMenu />);
    act(() => useContextMenuStore.getState().show(0, 0, [item('복제', vi.fn(() => order.push(`run ${useContextMenuStore.getState().visible}`)))]));
    act(() => vi.runAllTimers());
    fireEvent.click(screen.getByRole('menuitem'));
    expect(order).toEqual(['run true']);
    expect(useContextMenuStore.getState().visible).toBe(false);
    expect(onWindowClick).not.toHaveBeenCalled();
    window.removeEventListener('click', onWindowClick);
  });

  it('the opening right-click does not close it; later clicks anywhere do', () => {
    vi.useFakeTimers();
    render(
      <>
        <div
          data-testid="row"
          onContextMenu={(e) => useContextMenuStore.getState().show(e.clientX, e.clientY, [item('a')])}
        />
        <ContextMenu />
      </>,
    );
    fireEvent.contextMenu(screen.getByTestId('row'));
    act(() => vi.runAllTimers());
    expect(useContextMenuStore.getState().visible).toBe(true);
    fireEvent.contextMenu(document.body);
    expect(useContextMenuStore.getState().visible).toBe(false);

    fireEvent.contextMenu(screen.getByTestId('row'));
    act(() => vi.runAllTimers());
    fireEvent.click(screen.getByRole('menu'));
    expect(useContextMenuStore.getState().visible).toBe(false);
  });
});

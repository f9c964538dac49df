import { act, render } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { useItemsStore } from '@/boards/useItemsStore';
import { Planner } from '@/frame/Planner';
import { board } from './boardFixtures';

const pointer = (type: string, x: number, y: number) =>
  new PointerEvent(type, { bubbles: true, cancelable: true, button: 0, isPrimary: true, clientX: x, clientY: y });

describe('the floating copy of a carried card', () => {
  it('lets the pointer, and so the wheel, through to the list under it, and the page shows the grabbing cursor meanwhile', () => {
    useItemsStore.setState({ kanban: board({ ready: ['c1', 'c2'] }) });
    render(<Planner />);
    const root = document.documentElement;
    expect(root.classList.contains('board-carrying')).toBe(false);
    act(() => {
      document.querySelector('[data-kanban-id="c1"]')!.dispatchEvent(pointer('pointerdown', 10, 10));
    });
    act(() => {
      document.dispatchEvent(pointer('pointermove', 30, 30));
    });
    const copy = document.querySelector<HTMLElement>('[data-floating-copy]')!;
    expect(getComputedStyle(copy.parentElement!).pointerEvents).toBe('none');
    expect(root.classList.contains('board-carrying')).toBe(true);
    act(() => {
      document.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', code: 'Escape', bubbles: true }));
    });
    expect(root.classList.contains('board-carrying')).toBe(false);
  });
});

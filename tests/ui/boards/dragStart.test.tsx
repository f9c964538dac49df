import { act, render } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { useItemsStore } from '@/boards/useItemsStore';
import { useDayStore } from '@/day/useDayStore';
import { Planner } from '@/frame/Planner';
import { todayKey } from '@/shared/dates';
import { board } from './boardFixtures';

const readyIds = Array.from({ length: 100 }, (_, i) => `r${i}`);

const pointer = (type: string, x: number, y: number) =>
  new PointerEvent(type, { bubbles: true, cancelable: true, button: 0, isPrimary: true, clientX: x, clientY: y });

const frame = () => new Promise<void>((resolve) => requestAnimationFrame(() => setTimeout(resolve, 10)));

afterEach(() => {
  vi.restoreAllMocks();
});

describe('the start of a board drag', () => {
  it('measures the cards in view as drop targets, not those drawn beyond the list\'s edge', async () => {
    useItemsStore.setState({ kanban: board({ ready: readyIds }) });
    useDayStore.setState({ dayKey: todayKey(), priorities: [], loaded: true });
    render(<Planner />);
    await act(frame);
    const drawn = [...document.querySelectorAll<HTMLElement>('.kanban-col[data-column="ready"] .kanban-item')].map(
      (element) => element.dataset.kanbanId!,
    );
    // Without layout, the list shows the cards that fit its assumed 600 px, then draws a
    // few more below.
    expect(drawn.length).toBeGreaterThan(13);

    const measured = new Set<string>();
    const measure = HTMLElement.prototype.getBoundingClientRect;
    vi.spyOn(HTMLElement.prototype, 'getBoundingClientRect').mockImplementation(function (this: HTMLElement) {
      if (this.dataset.kanbanId) measured.add(this.dataset.kanbanId);
      return measure.call(this);
    });
    const grabbed = document.querySelector<HTMLElement>('[data-kanban-id="r1"]')!;
    act(() => {
      grabbed.dispatchEvent(pointer('pointerdown', 10, 10));
      document.dispatchEvent(pointer('pointermove', 20, 20));
    });
    await act(frame);

    expect(document.querySelector('[data-floating-copy]')?.textContent).toBe('card r1');
    expect(measured).toContain('r0');
    expect(measured).toContain('r11');
    for (const id of drawn.slice(12)) expect(measured).not.toContain(id);
  });
});

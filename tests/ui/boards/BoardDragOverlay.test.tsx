import { act, render } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { useItemsStore } from '@/boards/useItemsStore';
import { scrollAreaBeneath } from '@/boards/wheelBeneathCopy';
import { Planner } from '@/frame/Planner';
import { board } from './boardFixtures';

// jsdom lays nothing out: each scroll area is given the sizes the window would give it.
function scrollArea(scrollTop: number, clientHeight: number, scrollHeight: number, overflowY = 'auto') {
  const area = document.createElement('div');
  area.style.overflowY = overflowY;
  Object.defineProperty(area, 'clientHeight', { value: clientHeight });
  Object.defineProperty(area, 'scrollHeight', { value: scrollHeight });
  area.scrollTop = scrollTop;
  return area;
}

describe('the scroll area beneath the floating copy', () => {
  // A card list inside a scrolling planner column, a card in the list, and the copy over it.
  function scene(listTop: number, columnTop: number) {
    const column = scrollArea(columnTop, 800, 1600);
    const list = scrollArea(listTop, 280, 2000);
    const card = document.createElement('div');
    const copy = document.createElement('div');
    const copyText = document.createElement('span');
    copy.append(copyText);
    list.append(card);
    column.append(list);
    document.body.append(column, copy);
    return { column, list, card, copy, stack: [copyText, copy, card, list, column, document.body] };
  }

  it.each([
    ['down, the list under the copy', 0, 0, 100, 'list'],
    ['up, the list under the copy while it can still go up', 500, 0, -100, 'list'],
    ['down past the end of the list, the column around it', 1720, 0, 100, 'column'],
    ['up at the top of both, nothing', 0, 0, -100, null],
  ] as const)('%s', (_case, listTop, columnTop, deltaY, expected) => {
    const { stack, copy, list, column } = scene(listTop, columnTop);
    const area = scrollAreaBeneath(stack, copy, deltaY);
    expect(area).toBe(expected === 'list' ? list : expected === 'column' ? column : null);
  });

  it('passes over an area that does not scroll by itself', () => {
    const { copy, stack, list, column } = scene(0, 0);
    list.style.overflowY = 'visible';
    expect(scrollAreaBeneath(stack, copy, 100)).toBe(column);
  });
});

const pointer = (type: string, x: number, y: number) =>
  new PointerEvent(type, { bubbles: true, cancelable: true, button: 0, isPrimary: true, clientX: x, clientY: y });

const wheel = (deltaY: number) => new WheelEvent('wheel', { bubbles: true, cancelable: true, deltaY, clientX: 30, clientY: 30 });

describe('a wheel turned while a card is carried', () => {
  const original = document.elementsFromPoint;
  afterEach(() => {
    document.elementsFromPoint = original;
  });

  it('scrolls the card list beneath the floating copy, and leaves every other wheel alone', () => {
    useItemsStore.setState({ kanban: board({ ready: ['c1', 'c2'] }) });
    render(<Planner />);
    const list = document.querySelector<HTMLElement>('.kanban-col[data-column="ready"] [data-card-list]')!;
    Object.defineProperty(list, 'clientHeight', { value: 280 });
    Object.defineProperty(list, 'scrollHeight', { value: 2000 });
    const card = document.querySelector('[data-kanban-id="c2"]')!;
    act(() => {
      document.querySelector('[data-kanban-id="c1"]')!.dispatchEvent(pointer('pointerdown', 10, 10));
    });
    act(() => {
      document.dispatchEvent(pointer('pointermove', 30, 30));
    });
    const copy = document.querySelector<HTMLElement>('[data-floating-copy]')!;
    // The platform's frame around the copy is wider than the copy; beside the copy the
    // wheel reaches the list by itself.
    expect(copy.parentElement!.style.pointerEvents).toBe('none');
    // What the window finds under the pointer: the copy, not its frame that lets it through.
    document.elementsFromPoint = () => [copy, card, list, document.body];

    const turned = wheel(120);
    copy.dispatchEvent(turned);
    expect(turned.defaultPrevented).toBe(true);
    expect(list.scrollTop).toBe(120);

    // A wheel over the list itself scrolls it natively: nothing else holds it back.
    const elsewhere = wheel(120);
    list.dispatchEvent(elsewhere);
    expect(elsewhere.defaultPrevented).toBe(false);
    expect(list.scrollTop).toBe(120);
  });
});

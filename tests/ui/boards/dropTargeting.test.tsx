import { closestCorners, type ClientRect, type CollisionDetection, type DroppableContainer } from '@dnd-kit/core';
import { act, render } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { boardAutoScroll, boardCollision, dropClip, scrollsUnderPointer } from '@/boards/dropTargeting';
import { useItemsStore } from '@/boards/useItemsStore';
import { Planner } from '@/frame/Planner';
import { board, card } from './boardFixtures';

function rect(left: number, top: number, width: number, height: number): ClientRect {
  return { left, top, width, height, right: left + width, bottom: top + height };
}

function container(id: string, data: Record<string, unknown>): DroppableContainer {
  return { id, key: id, data: { current: data }, disabled: false, node: { current: null }, rect: { current: null } } as DroppableContainer;
}

// A window 1400 px wide with the slide-out open over its right 280 px: the done column
// runs under it, and a done card lies hidden beneath the slide-out.
const targets: [DroppableContainer, ClientRect][] = [
  [container('column-done', { column: 'done' }), rect(1000, 600, 380, 280)],
  [container('hidden', { type: 'kanban', column: 'done', item: card('hidden', 'done') }), rect(1010, 640, 360, 40)],
  [container('column-backlog', { column: 'backlog' }), rect(1132, 40, 256, 800)],
];
const backlogCard: [DroppableContainer, ClientRect] = [
  container('b1', { type: 'kanban', column: 'backlog', item: card('b1', 'backlog') }),
  rect(1136, 44, 248, 40),
];

function decide(detect: CollisionDetection, pointer: { x: number; y: number }, extra: [DroppableContainer, ClientRect][] = []) {
  const all = [...targets, ...extra];
  const collisions = detect({
    active: { id: 'dragged', data: { current: {} }, rect: { current: { initial: null, translated: null } } },
    collisionRect: rect(pointer.x - 110, pointer.y - 20, 220, 40),
    droppableRects: new Map(all.map(([c, r]) => [c.id, r])),
    droppableContainers: all.map(([c]) => c),
    pointerCoordinates: pointer,
  });
  return collisions[0]?.id ?? null;
}

describe('the board drag chooses its target', () => {
  const open = boardCollision(() => true);
  const closed = boardCollision(() => false);

  it('gives a drop over the open, empty slide-out to the backlog, where closest corners alone picks the hidden card', () => {
    const overSlideOut = { x: 1200, y: 660 };
    expect(decide(closestCorners, overSlideOut)).toBe('hidden');
    expect(decide(open, overSlideOut)).toBe('column-backlog');
  });

  it.each([
    ['over the open slide-out with a card in it, next to that card', open, { x: 1250, y: 64 }, [backlogCard], 'b1'],
    ['beside the open slide-out', open, { x: 1050, y: 660 }, [], 'hidden'],
    ['where the slide-out would be while it is closed', closed, { x: 1200, y: 660 }, [], 'hidden'],
  ] as const)('%s: closest corners decide', (_case, detect, pointer, extra, expected) => {
    expect(decide(detect, pointer, [...extra])).toBe(expected);
  });
});

// Two stacked columns as the window draws them: Ready's list shows 146-426 px and lays out
// a few more cards beyond its lower edge, hidden by its scrolling; one of them lies at the
// height of In Progress's first card (512-562 px).
function stackedColumns() {
  const area = (top: number, bottom: number) => {
    const list = document.createElement('div');
    for (const [key, value] of Object.entries(dropClip)) list.setAttribute(key, value);
    list.getBoundingClientRect = () => DOMRect.fromRect({ x: 740, y: top, width: 420, height: bottom - top });
    document.body.append(list);
    return list;
  };
  const cardIn = (list: HTMLElement, id: string, column: string, top: number): [DroppableContainer, ClientRect] => {
    const row = document.createElement('div');
    const node = document.createElement('div');
    row.append(node);
    list.append(row);
    const target = container(id, { type: 'kanban', column, item: card(id, column) });
    target.node.current = node;
    return [target, rect(740, top, 420, 50)];
  };
  const ready = area(146, 426);
  const inProgress = area(512, 792);
  return [
    [container('column-ready', { column: 'ready' }), rect(736, 120, 428, 350)],
    cardIn(ready, 'shown', 'ready', 382),
    cardIn(ready, 'hidden', 'ready', 509),
    [container('column-inProgress', { column: 'inProgress' }), rect(736, 486, 428, 350)],
    cardIn(inProgress, 'first', 'inProgress', 512),
  ] as [DroppableContainer, ClientRect][];
}

describe('the board drag only targets what is in view', () => {
  const all = stackedColumns();
  const detect = (d: CollisionDetection, pointer: { x: number; y: number }) =>
    d({
      active: { id: 'dragged', data: { current: {} }, rect: { current: { initial: null, translated: null } } },
      collisionRect: rect(741, 512, 220, 34),
      droppableRects: new Map(all.map(([c, r]) => [c.id, r])),
      droppableContainers: all.map(([c]) => c),
      pointerCoordinates: pointer,
    }).map((collision) => collision.id);

  it('gives a card held over the next column\'s first card to that card, not to a card scrolled out of the column above', () => {
    const overFirst = { x: 950, y: 532 };
    expect(detect(closestCorners, overFirst)[0]).toBe('hidden');
    expect(detect(boardCollision(() => false), overFirst)[0]).toBe('first');
  });

  it('scores the cards in view of every column while the pointer is between two columns, and never the hidden one', () => {
    const chosen = detect(boardCollision(() => false), { x: 950, y: 478 });
    expect(chosen).not.toContain('hidden');
    expect(chosen).toContain('shown');
    expect(chosen).toContain('first');
  });
});

// A card of a list whose visible box is 740-1160 × 146-426 px; the list's column lies far
// from the pointer, so only whether the card is in view decides whether it is a target.
describe('a card counts as a target only where it shares area with its list\'s visible box', () => {
  const held = { x: 950, y: 280 };

  function targetsWith(cardRect: ClientRect) {
    const list = document.createElement('div');
    for (const [key, value] of Object.entries(dropClip)) list.setAttribute(key, value);
    list.getBoundingClientRect = () => DOMRect.fromRect({ x: 740, y: 146, width: 420, height: 280 });
    const row = document.createElement('div');
    const node = document.createElement('div');
    row.append(node);
    list.append(row);
    document.body.append(list);
    try {
      const cardTarget = container('card', { type: 'kanban', column: 'ready', item: card('card', 'ready') });
      cardTarget.node.current = node;
      const all: [DroppableContainer, ClientRect][] = [[container('column-ready', { column: 'ready' }), rect(0, 0, 100, 100)], [cardTarget, cardRect]];
      return boardCollision(() => false)({
        active: { id: 'dragged', data: { current: {} }, rect: { current: { initial: null, translated: null } } },
        collisionRect: rect(held.x - 110, held.y - 20, 220, 40),
        droppableRects: new Map(all.map(([c, r]) => [c.id, r])),
        droppableContainers: all.map(([c]) => c),
        pointerCoordinates: held,
      }).map((collision) => collision.id);
    } finally {
      list.remove();
    }
  }

  it.each([
    ['inside the list', true, rect(750, 200, 400, 50)],
    ['across its top edge', true, rect(750, 120, 400, 50)],
    ['across its bottom edge', true, rect(750, 400, 400, 50)],
    ['1 px over its top edge', true, rect(750, 97, 400, 50)],
    ['1 px over its left edge', true, rect(691, 200, 50, 50)],
    ['touching its top edge from above', false, rect(750, 96, 400, 50)],
    ['touching its bottom edge from below', false, rect(750, 426, 400, 50)],
    ['touching its left edge from the left', false, rect(690, 200, 50, 50)],
    ['touching its right edge from the right', false, rect(1160, 200, 50, 50)],
    ['below the list, hidden by its scrolling', false, rect(750, 509, 400, 50)],
  ])('a card %s is a target: %s', (_case, target, cardRect) => {
    expect(targetsWith(cardRect).includes('card')).toBe(target);
  });
});

// The board at 1600×1000 with a few cards in each column, as the window lays it out: the
// board scrolls the columns (its visible box 900-1580 × 110-984), each column holds a list
// of three cards and its "추가" button, and the brain dump lies in the left column. The
// floating copy is 220 × 40 px, taken 40 px from its left and 6 px from its top edge.
function fewCardsBoard() {
  const clipArea = (parent: HTMLElement, box: ClientRect) => {
    const area = document.createElement('div');
    for (const [key, value] of Object.entries(dropClip)) area.setAttribute(key, value);
    area.getBoundingClientRect = () => DOMRect.fromRect({ x: box.left, y: box.top, width: box.width, height: box.height });
    parent.append(area);
    return area;
  };
  const targetIn = (parent: HTMLElement, id: string, data: Record<string, unknown>, box: ClientRect): [DroppableContainer, ClientRect] => {
    const node = document.createElement('div');
    parent.append(node);
    const target = container(id, data);
    target.node.current = node;
    return [target, box];
  };
  const boardArea = clipArea(document.body, rect(900, 110, 680, 874));
  const all: [DroppableContainer, ClientRect][] = [];
  for (const [key, prefix, top] of [
    ['ready', 'r', 110],
    ['inProgress', 'p', 348],
  ] as const) {
    const [column] = targetIn(boardArea, `column-${key}`, { column: key }, rect(911, top, 663, 230));
    all.push([column, rect(911, top, 663, 230)]);
    const list = clipArea(column.node.current!, rect(923, top + 36, 639, 150));
    for (let i = 0; i < 3; i += 1) {
      all.push(targetIn(list, `${prefix}${i + 1}`, { type: 'kanban', column: key, item: card(`${prefix}${i + 1}`, key) }, rect(923, top + 36 + 50 * i, 639, 42)));
    }
  }
  all.push(targetIn(document.body, 'brain-dump-drop', { type: 'brain-dump-zone' }, rect(72, 695, 246, 289)));
  return {
    chosen: (detect: CollisionDetection, pointer: { x: number; y: number }) =>
      detect({
        active: { id: 'dragged', data: { current: {} }, rect: { current: { initial: null, translated: null } } },
        collisionRect: rect(pointer.x - 40, pointer.y - 6, 220, 40),
        droppableRects: new Map(all.map(([c, r]) => [c.id, r])),
        droppableContainers: all.map(([c]) => c),
        pointerCoordinates: pointer,
      })[0]?.id ?? null,
    remove: () => boardArea.remove(),
  };
}

describe('a drop lands in the column under the pointer', () => {
  it('let go 6 px inside Ready\'s lower edge, by its add button, where the corners alone pick In Progress\'s first card', () => {
    const scene = fewCardsBoard();
    const byAddButton = { x: 1242, y: 334 };
    expect(scene.chosen(closestCorners, byAddButton)).toBe('p1');
    expect(scene.chosen(boardCollision(() => false), byAddButton)).toBe('r3');
    scene.remove();
  });

  it.each([
    ['at Ready\'s lower edge', { x: 1242, y: 340 }, 'r3'],
    ['in the gap between the two columns, where the corners of every visible target decide', { x: 1242, y: 344 }, 'p1'],
    ['6 px inside In Progress\'s upper edge', { x: 1242, y: 354 }, 'p1'],
    ['over In Progress\'s add button', { x: 1242, y: 560 }, 'p3'],
    ['on Ready\'s header', { x: 1000, y: 125 }, 'r1'],
    ['over the brain dump', { x: 200, y: 800 }, 'brain-dump-drop'],
  ])('let go %s', (_case, pointer, expected) => {
    const scene = fewCardsBoard();
    expect(scene.chosen(boardCollision(() => false), pointer)).toBe(expected);
    scene.remove();
  });
});

describe('while an item is carried, only a scroll area the pointer is over scrolls by itself', () => {
  // The copy over a card of In Progress, inside the board; Ready's list is elsewhere on it.
  function scene() {
    const boardArea = document.createElement('div');
    const ready = document.createElement('div');
    const inProgress = document.createElement('div');
    const progressCard = document.createElement('div');
    const brainDump = document.createElement('div');
    const copy = document.createElement('div');
    const copyText = document.createElement('span');
    copy.append(copyText);
    inProgress.append(progressCard);
    boardArea.append(ready, inProgress);
    document.body.append(boardArea, brainDump, copy);
    return { boardArea, ready, inProgress, progressCard, brainDump, copy, copyText };
  }

  it.each([
    ['In Progress\'s list, under the pointer', 'inProgress', 'progress', true],
    ['the board around it', 'boardArea', 'progress', true],
    ['Ready\'s list, elsewhere on the board', 'ready', 'progress', false],
    ['Ready\'s list, with the pointer over the brain dump', 'ready', 'brainDump', false],
    ['the board, with the pointer over the brain dump', 'boardArea', 'brainDump', false],
    ['the board, with nothing but the copy under the pointer', 'boardArea', 'nothing', false],
  ] as const)('%s: %s', (_case, area, under, scrolls) => {
    const s = scene();
    const beneath = under === 'progress' ? [s.progressCard, s.inProgress, s.boardArea] : under === 'brainDump' ? [s.brainDump] : [];
    const stack = [s.copyText, s.copy, ...beneath, document.body];
    expect(scrollsUnderPointer(s[area], under === 'nothing' ? [s.copyText, s.copy] : stack, s.copy)).toBe(scrolls);
    s.boardArea.remove();
    s.brainDump.remove();
    s.copy.remove();
  });

  const original = document.elementsFromPoint;
  afterEach(() => {
    document.elementsFromPoint = original;
  });

  const pointer = (type: string, x: number, y: number) =>
    new PointerEvent(type, { bubbles: true, cancelable: true, button: 0, isPrimary: true, clientX: x, clientY: y });

  it('asks what lies under the pointer of the drag under way, and lets nothing scroll by itself between drags', () => {
    useItemsStore.setState({ kanban: board({ ready: ['c1'], inProgress: ['c2'] }) });
    const { unmount } = render(<Planner />);
    const ready = document.querySelector('.kanban-col[data-column="ready"] [data-card-list]')!;
    const inProgress = document.querySelector('.kanban-col[data-column="inProgress"] [data-card-list]')!;
    const asked: [number, number][] = [];
    document.elementsFromPoint = (x, y) => {
      asked.push([x, y]);
      return [document.querySelector('[data-floating-copy]')!, document.querySelector('[data-kanban-id="c2"]')!, inProgress, document.body];
    };
    expect(boardAutoScroll.canScroll!(inProgress)).toBe(false);

    act(() => {
      document.querySelector('[data-kanban-id="c1"]')!.dispatchEvent(pointer('pointerdown', 10, 10));
    });
    for (const [x, y] of [
      [20, 20],
      [30, 40],
    ]) {
      act(() => {
        document.dispatchEvent(pointer('pointermove', x, y));
      });
    }
    expect(document.querySelector('[data-floating-copy]')).not.toBeNull();
    asked.length = 0;
    expect(boardAutoScroll.canScroll!(inProgress)).toBe(true);
    expect(boardAutoScroll.canScroll!(ready)).toBe(false);
    expect(asked).toEqual([
      [30, 40],
      [30, 40],
    ]);

    act(() => {
      document.dispatchEvent(pointer('pointerup', 30, 40));
    });
    expect(boardAutoScroll.canScroll!(inProgress)).toBe(false);
    unmount();
  });
});

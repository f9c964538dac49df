import { describe, expect, it, vi } from 'vitest';
import { KANBAN_COLUMNS, WORKFLOW_COLUMNS, columnOfCard } from '@/boards/boardColumns';
import { decideDrop, dragStateOnStart, dropDestination, runDrop, type DragElement } from '@/boards/dragRouting';
import { useItemsStore } from '@/boards/useItemsStore';
import { board, card, note } from './boardFixtures';

function el(id: string, data?: Record<string, unknown>): DragElement {
  return { id, data: { current: data } };
}

const noteDrag = (id: string) => el(`bd-${id}`, { type: 'brain-dump', item: note(id) });
const cardDrag = (id: string, column: string) => el(id, { type: 'kanban', column, item: card(id, column) });
const cardTarget = (id: string, column: string) => el(id, { type: 'kanban', column, item: card(id, column) });
const columnTarget = (key: string) => el(`column-${key}`, { column: key });
const brainDumpZone = el('brain-dump-drop', { type: 'brain-dump-zone' });

const ids = (list: { id: string }[]) => list.map((c) => c.id);

describe('column tables', () => {
  it('lists the five columns in board order with English labels, the workflow without the backlog', () => {
    expect(KANBAN_COLUMNS).toEqual([
      { key: 'backlog', label: 'Backlog' },
      { key: 'ready', label: 'Ready' },
      { key: 'inProgress', label: 'In Progress' },
      { key: 'review', label: 'Review' },
      { key: 'done', label: 'Done' },
    ]);
    expect(WORKFLOW_COLUMNS.map((c) => c.key)).toEqual(['ready', 'inProgress', 'review', 'done']);
  });

  it("a card's dialog acts on the first column holding it, else on the card's own column name", () => {
    const b = board({ ready: ['x'], review: ['x'] });
    expect(columnOfCard(b, card('x', 'done'))).toBe('ready');
    expect(columnOfCard(b, card('gone', 'done'))).toBe('done');
  });
});

describe('dropDestination', () => {
  it.each([
    ['the brain-dump zone by type', el('anything', { type: 'brain-dump-zone' }), { kind: 'brain-dump' }],
    ['the brain-dump zone by id', el('brain-dump-drop'), { kind: 'brain-dump' }],
    ['a card gives its column', cardTarget('c1', 'review'), { kind: 'column', column: 'review' }],
    ['a column by its data', columnTarget('done'), { kind: 'column', column: 'done' }],
    ['a column by its id alone', el('column-inProgress'), { kind: 'column', column: 'inProgress' }],
    ['anything else', el('bd-n1', { type: 'brain-dump', item: note('n1') }), null],
  ])('%s', (_name, target, expected) => {
    expect(dropDestination(target)).toEqual(expected);
  });
});

describe('dragStateOnStart', () => {
  it('follows a note or a card and keeps the state for anything else', () => {
    expect(dragStateOnStart(null, noteDrag('n1'))).toEqual({ type: 'brain-dump', item: note('n1') });
    const cardState = dragStateOnStart(null, cardDrag('c1', 'ready'));
    expect(cardState).toEqual({ type: 'kanban', item: card('c1', 'ready') });
    expect(dragStateOnStart(cardState, el('x', { type: 'other' }))).toBe(cardState);
  });
});

describe('decideDrop', () => {
  const b = board({ backlog: ['b1'], ready: ['A', 'B', 'C', 'D'], review: ['r1', 'r2'] });

  it('sends a note to the column of the card or column it was dropped on, never to a neighbour place', () => {
    expect(decideDrop(noteDrag('n1'), cardTarget('B', 'ready'), b)).toEqual({ kind: 'to-kanban', id: 'n1', column: 'ready' });
    expect(decideDrop(noteDrag('n1'), columnTarget('backlog'), b)).toEqual({ kind: 'to-kanban', id: 'n1', column: 'backlog' });
  });

  it('a note dropped on the brain dump or with no target changes nothing', () => {
    expect(decideDrop(noteDrag('n1'), brainDumpZone, b)).toBeNull();
    expect(decideDrop(noteDrag('n1'), null, b)).toBeNull();
    expect(decideDrop(el('bd-n1'), columnTarget('ready'), b)).toBeNull();
  });

  it('a card dropped on the brain dump leaves its column for the brain dump', () => {
    expect(decideDrop(cardDrag('r1', 'review'), brainDumpZone, b)).toEqual({ kind: 'to-brain-dump', id: 'r1', column: 'review' });
  });

  it('a card dropped on another column or on a card of another column moves to the end of that column', () => {
    expect(decideDrop(cardDrag('b1', 'backlog'), cardTarget('B', 'ready'), b)).toEqual({ kind: 'move', id: 'b1', from: 'backlog', to: 'ready' });
    expect(decideDrop(cardDrag('A', 'ready'), columnTarget('done'), b)).toEqual({ kind: 'move', id: 'A', from: 'ready', to: 'done' });
  });

  it.each([
    ['A onto C', 'A', 'C', ['B', 'C', 'A', 'D']],
    ['D onto B', 'D', 'B', ['A', 'D', 'B', 'C']],
    ['B onto A', 'B', 'A', ['B', 'A', 'C', 'D']],
  ])('reorders within a column: %s', (_name, dragged, target, expected) => {
    const action = decideDrop(cardDrag(dragged, 'ready'), cardTarget(target, 'ready'), b);
    expect(action?.kind).toBe('reorder');
    if (action?.kind === 'reorder') {
      expect(action.column).toBe('ready');
      expect(ids(action.list)).toEqual(expected);
    }
  });

  it('a card dropped on its own column or back on itself changes nothing', () => {
    expect(decideDrop(cardDrag('B', 'ready'), columnTarget('ready'), b)).toBeNull();
    expect(decideDrop(cardDrag('B', 'ready'), cardTarget('B', 'ready'), b)).toBeNull();
  });

  it('reorders against the board passed at the drop, not the one the card was drawn from', () => {
    const later = board({ ready: ['D', 'C', 'B', 'A'] });
    const action = decideDrop(cardDrag('A', 'ready'), cardTarget('C', 'ready'), later);
    expect(action?.kind === 'reorder' && ids(action.list)).toEqual(['D', 'A', 'C', 'B']);
  });
});

describe('runDrop and the drag callbacks', () => {
  it('calls the one store action each decision names', () => {
    const actions = {
      brainDumpToKanban: vi.fn(),
      kanbanToBrainDump: vi.fn(),
      moveKanban: vi.fn(),
      reorderKanban: vi.fn(),
    };
    runDrop({ kind: 'to-kanban', id: 'n', column: 'ready' }, actions);
    runDrop({ kind: 'to-brain-dump', id: 'c', column: 'review' }, actions);
    runDrop({ kind: 'move', id: 'c', from: 'backlog', to: 'done' }, actions);
    const list = [card('x', 'ready')];
    runDrop({ kind: 'reorder', column: 'ready', list }, actions);
    expect(actions.brainDumpToKanban).toHaveBeenCalledWith('n', 'ready');
    expect(actions.kanbanToBrainDump).toHaveBeenCalledWith('c', 'review');
    expect(actions.moveKanban).toHaveBeenCalledWith('c', 'backlog', 'done');
    expect(actions.reorderKanban).toHaveBeenCalledWith('ready', list);
  });

  it('the store reorders the column as the drop decided', () => {
    vi.useFakeTimers();
    useItemsStore.setState({ kanban: board({ ready: ['A', 'B', 'C', 'D'] }) });
    const action = decideDrop(cardDrag('A', 'ready'), cardTarget('C', 'ready'), useItemsStore.getState().kanban);
    runDrop(action!, useItemsStore.getState());
    expect(ids(useItemsStore.getState().kanban.ready)).toEqual(['B', 'C', 'A', 'D']);
  });
});

import { afterEach, describe, expect, it, vi } from 'vitest';
import { useItemsStore } from '@/boards/useItemsStore';
import { beginQuit, quitStage, RETRY_MAX_MS, sendHeldSave, useHeldSavesStore } from '@/shared/heldSaves';
import { useErrorNoticeStore } from '@/shared/reportError';
import { useUndoStore } from '@/shared/useUndoStore';
import { lockCommands, LOCKED } from '../support/lockedCore';
import { FakeBoardCore } from './fakeBoardCore';

const items = () => useItemsStore.getState();
const undo = () => useUndoStore.getState();
const notices = () => useErrorNoticeStore.getState().notices;
const heldNames = () => useHeldSavesStore.getState().held.map((h) => h.name);

// 25 characters: the quit's wait names it by its first 20, as the history does.
const LONG = '가나다라마바사아자차카타파하거너더러머버서어저처커';
const CUT = LONG.slice(0, 20);

const texts = (list: { text: string }[]) => list.map((i) => i.text);
const storedColumn = (core: FakeBoardCore, column: string) =>
  texts(core.active('kanban').filter((r) => r.column === column).sort((a, b) => a.sortOrder - b.sortOrder));

// The screen shows what the core holds, on every board and in every column (the place
// within a column is not what these tests are about).
function expectScreenIsCore(core: FakeBoardCore) {
  expect(texts(items().brainDump).sort()).toEqual(texts(core.active('brain_dump')).sort());
  for (const column of ['backlog', 'ready', 'inProgress', 'review', 'done'] as const) {
    expect(texts(items().kanban[column]).sort()).toEqual(storedColumn(core, column).sort());
  }
}

async function lockedBoards(commands: string[]) {
  vi.useFakeTimers();
  vi.spyOn(console, 'error').mockImplementation(() => {});
  const core = new FakeBoardCore();
  const note = core.addNote(LONG, '메모 설명');
  const card = core.addCard(LONG, 'ready', '카드 설명');
  core.addCard('남는 카드', 'ready');
  await items().loadPersistentData();
  const lock = lockCommands(core.invoke, commands);
  return { core, lock, note, card };
}

// The page counts a change as answered in the task after its answer; a test that ends
// before then would leave it counted as on its way into the next test's quit.
afterEach(() => vi.advanceTimersByTimeAsync(1));

type Setup = Awaited<ReturnType<typeof lockedBoards>>;

const MOVES = [
  {
    kind: 'a note moved to a column',
    failure: 'Failed to move to kanban:',
    command: 'brain_dump_to_kanban',
    name: `메모 "${CUT}" 칸반으로 이동`,
    label: `"${CUT}" 칸반으로 이동`,
    move: (s: Setup) => items().brainDumpToKanban(s.note.id, 'review'),
    id: (s: Setup) => s.note.id,
    before: { brainDump: [LONG], ready: [LONG, '남는 카드'], review: [] },
    after: { brainDump: [], ready: [LONG, '남는 카드'], review: [LONG] },
    undone: { brainDump: [LONG], ready: [LONG, '남는 카드'], review: [] },
    newId: true,
  },
  {
    kind: 'a card moved to the brain dump',
    failure: 'Failed to move to brain dump:',
    command: 'kanban_to_brain_dump',
    name: `카드 "${CUT}" 브레인덤프로 이동`,
    label: `"${CUT}" 브레인덤프로 이동`,
    move: (s: Setup) => items().kanbanToBrainDump(s.card.id, 'ready'),
    id: (s: Setup) => s.card.id,
    before: { brainDump: [LONG], ready: [LONG, '남는 카드'], review: [] },
    after: { brainDump: [LONG, LONG], ready: ['남는 카드'], review: [] },
    // An undone move puts the card at the end of its column.
    undone: { brainDump: [LONG], ready: ['남는 카드', LONG], review: [] },
    newId: true,
  },
  {
    kind: 'a card moved to another column',
    failure: 'Failed to move kanban item:',
    command: 'move_kanban_item',
    name: `카드 "${CUT}" 이동`,
    label: `"${CUT}" 이동`,
    move: (s: Setup) => items().moveKanban(s.card.id, 'ready', 'review'),
    id: (s: Setup) => s.card.id,
    before: { brainDump: [LONG], ready: [LONG, '남는 카드'], review: [] },
    after: { brainDump: [LONG], ready: ['남는 카드'], review: [LONG] },
    undone: { brainDump: [LONG], ready: ['남는 카드', LONG], review: [] },
    newId: false,
  },
];

const shown = () => ({
  brainDump: texts(items().brainDump),
  ready: texts(items().kanban.ready),
  review: texts(items().kanban.review),
});

describe('a move whose save failed', () => {
  it.each(MOVES)('($kind) is held, named, goes again by itself and is then applied once', async (row) => {
    const setup = await lockedBoards([row.command]);
    const { core, lock } = setup;
    expect(await row.move(setup)).toBe(false);

    // Nothing moved yet, on screen or in the core; the move waits under its name.
    expect(shown()).toEqual(row.before);
    expectScreenIsCore(core);
    expect(heldNames()).toEqual([row.name]);
    expect(notices()).toEqual([expect.objectContaining({ context: row.failure, canRetry: true })]);
    expect(console.error).toHaveBeenCalledWith(row.failure, LOCKED);
    expect(undo().past).toEqual([]);

    // Still locked: it goes again by itself and stays held.
    await vi.advanceTimersByTimeAsync(1000);
    expect(core.calls(row.command)).toHaveLength(2);
    expect(heldNames()).toEqual([row.name]);

    lock.locked = false;
    await vi.advanceTimersByTimeAsync(2000);
    expect(shown()).toEqual(row.after);
    expectScreenIsCore(core);
    expect(heldNames()).toEqual([]);
    expect(items().unsavedMoves).toEqual({});
    expect(notices()).toEqual([]);
    const sends = core.calls(row.command).length;
    expect(sends).toBe(3);
    const newId = items().replacedIds.get(row.id(setup));
    expect(newId !== undefined).toBe(row.newId);
    expect(undo().past.map((e) => e.label)).toEqual([row.label]);

    // Stored once: nothing more goes out, and the entry undoes and redoes the move.
    await vi.advanceTimersByTimeAsync(RETRY_MAX_MS * 4);
    expect(core.calls(row.command)).toHaveLength(sends);
    await undo().undo();
    expect(shown()).toEqual(row.undone);
    expectScreenIsCore(core);
    await undo().redo();
    expect(shown()).toEqual(row.after);
    expectScreenIsCore(core);
  });

  it.each(MOVES)('($kind) goes at once on "다시 시도"', async (row) => {
    const setup = await lockedBoards([row.command]);
    await row.move(setup);
    setup.lock.locked = false;
    await sendHeldSave(row.failure);
    expect(shown()).toEqual(row.after);
    expectScreenIsCore(setup.core);
    expect(undo().past.map((e) => e.label)).toEqual([row.label]);
    expect(heldNames()).toEqual([]);
  });
});

describe('a held move is dropped', () => {
  it.each([
    {
      way: 'a newer move of the card to another column',
      newer: (s: Setup) => items().moveKanban(s.card.id, 'ready', 'done'),
      after: { brainDump: [LONG], ready: ['남는 카드'], review: [], done: [LONG] },
      labels: [`"${CUT}" 이동`],
    },
    {
      way: 'a newer move of the card to the brain dump',
      newer: (s: Setup) => items().kanbanToBrainDump(s.card.id, 'ready'),
      after: { brainDump: [LONG, LONG], ready: ['남는 카드'], review: [], done: [] },
      labels: [`"${CUT}" 브레인덤프로 이동`],
    },
    {
      way: 'the card sent to the trash',
      newer: (s: Setup) => items().removeKanban(s.card.id, 'ready'),
      after: { brainDump: [LONG], ready: ['남는 카드'], review: [], done: [] },
      labels: [`"${CUT}..." 휴지통으로 이동`],
    },
    {
      way: 'the card archived',
      newer: (s: Setup) => items().archiveKanban(s.card.id, 'ready'),
      after: { brainDump: [LONG], ready: ['남는 카드'], review: [], done: [] },
      labels: [],
    },
  ])('when superseded by $way', async ({ newer, after, labels }) => {
    const setup = await lockedBoards(['move_kanban_item']);
    const { core, lock } = setup;
    await items().moveKanban(setup.card.id, 'ready', 'review');
    expect(heldNames()).toEqual([`카드 "${CUT}" 이동`]);

    lock.locked = false;
    await newer(setup);
    await vi.advanceTimersByTimeAsync(RETRY_MAX_MS * 4);
    expect({ ...shown(), done: texts(items().kanban.done) }).toEqual(after);
    expectScreenIsCore(core);
    expect(storedColumn(core, 'review')).toEqual([]);
    expect(heldNames()).toEqual([]);
    expect(notices()).toEqual([]);
    expect(undo().past.map((e) => e.label)).toEqual(labels);
  });

  it('when a newer move of the same card fails too: only the newer one goes again', async () => {
    const { core, lock, card } = await lockedBoards(['move_kanban_item']);
    await items().moveKanban(card.id, 'ready', 'review');
    await items().moveKanban(card.id, 'ready', 'done');
    expect(heldNames()).toEqual([`카드 "${CUT}" 이동`]);
    lock.locked = false;
    await vi.advanceTimersByTimeAsync(RETRY_MAX_MS * 4);
    expect(core.calls('move_kanban_item').map((a) => a.toColumn)).toEqual(['review', 'done', 'done']);
    expect(storedColumn(core, 'done')).toEqual([LONG]);
    expectScreenIsCore(core);
    expect(undo().past).toHaveLength(1);
  });

  it('when a step of the history moves the item elsewhere', async () => {
    const { core, lock, note } = await lockedBoards(['move_kanban_item']);
    await items().brainDumpToKanban(note.id, 'review');
    const card = items().kanban.review[0];
    await items().moveKanban(card.id, 'review', 'done');
    expect(heldNames()).toEqual([`카드 "${CUT}" 이동`]);
    lock.locked = false;
    // The card goes back to the brain dump; the move of the card no longer fits.
    await undo().undo();
    await vi.advanceTimersByTimeAsync(RETRY_MAX_MS * 4);
    expect(heldNames()).toEqual([]);
    expect(notices()).toEqual([]);
    expect(core.calls('move_kanban_item')).toHaveLength(1);
    expect(texts(items().brainDump)).toEqual([LONG]);
    expectScreenIsCore(core);
  });

  it('when the core answers that the item is gone', async () => {
    const { core, lock, note } = await lockedBoards(['brain_dump_to_kanban']);
    await items().brainDumpToKanban(note.id, 'review');
    expect(heldNames()).toEqual([`메모 "${CUT}" 칸반으로 이동`]);
    // Deleted for good in the trash view meanwhile.
    core.rows = core.rows.filter((r) => r.id !== note.id);
    lock.locked = false;
    await vi.advanceTimersByTimeAsync(1000);
    expect(heldNames()).toEqual([]);
    expect(items().unsavedMoves).toEqual({});
    await vi.advanceTimersByTimeAsync(RETRY_MAX_MS * 4);
    expect(core.calls('brain_dump_to_kanban')).toHaveLength(2);
    expect(console.error).toHaveBeenCalledWith('Failed to move to kanban:', 'Query returned no rows');
    expect(undo().past).toEqual([]);
  });
});

describe('a quit with a held move', () => {
  it.each(MOVES)('($kind) waits, listing the move, until it is stored', async (row) => {
    const setup = await lockedBoards([row.command]);
    await row.move(setup);

    await beginQuit();
    expect(quitStage()).toBe('waiting');
    expect(heldNames()).toEqual([row.name]);
    await vi.advanceTimersByTimeAsync(5000);
    expect(quitStage()).toBe('waiting');

    setup.lock.locked = false;
    await vi.advanceTimersByTimeAsync(1000);
    // The answer is counted in the task after it.
    await vi.advanceTimersByTimeAsync(1);
    expect(quitStage()).toBe('done');
    expect(shown()).toEqual(row.after);
    expectScreenIsCore(setup.core);
    expect(undo().past.map((e) => e.label)).toEqual([row.label]);
  });
});

import { describe, expect, it, vi } from 'vitest';
import { useItemsStore } from '@/boards/useItemsStore';
import { flushHeldSaves, sendHeldSave } from '@/shared/heldSaves';
import { useErrorNoticeStore } from '@/shared/reportError';
import { useUndoStore } from '@/shared/useUndoStore';
import { holdCommands, lockCommands, LOCKED } from '../support/lockedCore';
import { FakeBoardCore } from './fakeBoardCore';

const items = () => useItemsStore.getState();
const notices = () => useErrorNoticeStore.getState().notices.map((n) => n.context);
const flushAtQuit = () => flushHeldSaves();

// Boards loaded from a fake core whose saves fail while `lock.locked` holds.
async function lockedBoards(commands: string[]) {
  vi.spyOn(console, 'error').mockImplementation(() => {});
  const core = new FakeBoardCore();
  const note = core.addNote('메모', '처음 설명');
  const other = core.addNote('다른 메모');
  const cards = ['가', '나', '다'].map((t) => core.addCard(t, 'ready'));
  const done = ['라', '마'].map((t) => core.addCard(t, 'done'));
  await items().loadPersistentData();
  const lock = lockCommands(core.invoke, commands);
  return { core, lock, note, other, cards, done };
}

const storedOrder = (core: FakeBoardCore, column: string) =>
  core.active('kanban').filter((r) => r.column === column).sort((a, b) => a.sortOrder - b.sortOrder).map((r) => r.text);

describe('a column order whose save failed', () => {
  it.each([
    { way: 'the next reordering of another column', send: async () => {
      items().reorderKanban('done', [...items().kanban.done].reverse());
      await vi.advanceTimersByTimeAsync(300);
    } },
    { way: 'a retry of its kind', send: () => sendHeldSave('Failed to reorder kanban:') },
    { way: 'the flush before the program ends', send: flushAtQuit },
  ])('is stored, as the column then stands, by $way', async ({ send }) => {
    vi.useFakeTimers();
    const { core, lock } = await lockedBoards(['reorder_kanban_items']);
    items().reorderKanban('ready', [...items().kanban.ready].reverse());
    await vi.advanceTimersByTimeAsync(300);
    expect(notices()).toEqual(['Failed to reorder kanban:']);
    expect(storedOrder(core, 'ready')).toEqual(['가', '나', '다']);
    useErrorNoticeStore.getState().dismiss('Failed to reorder kanban:');

    lock.locked = false;
    await send();
    await vi.advanceTimersByTimeAsync(0);
    expect(storedOrder(core, 'ready')).toEqual(['다', '나', '가']);
    expect(items().unsavedOrders).toEqual({});
    expect(notices()).toEqual([]);
  });

  it('two columns reordered within the pause are both flushed at quit', async () => {
    vi.useFakeTimers();
    const { core } = await lockedBoards([]);
    items().reorderKanban('ready', [...items().kanban.ready].reverse());
    items().reorderKanban('done', [...items().kanban.done].reverse());
    await flushAtQuit();
    expect(storedOrder(core, 'ready')).toEqual(['다', '나', '가']);
    expect(storedOrder(core, 'done')).toEqual(['마', '라']);
    await vi.advanceTimersByTimeAsync(1000);
    expect(core.calls('reorder_kanban_items')).toHaveLength(2);
  });
});

describe('column orders not stored yet', () => {
  it.each([
    { way: "the boards' reload after a restore", restore: async (core: FakeBoardCore, id: string) => {
      await core.invoke('restore_item', { id, source: 'kanban' });
      await items().loadPersistentData();
    } },
    { way: "the undo of the card's trashing", restore: () => useUndoStore.getState().undo() },
  ])('keep showing over $way and are stored once the core takes them', async ({ restore }) => {
    vi.useFakeTimers();
    const { core, lock, cards } = await lockedBoards(['reorder_kanban_items']);
    await items().removeKanban(cards[1].id, 'ready');
    items().reorderKanban('ready', [...items().kanban.ready].reverse());
    await vi.advanceTimersByTimeAsync(300);
    expect(notices()).toEqual(['Failed to reorder kanban:']);
    // One order failed, the other still waits for its pause when the boards are read again.
    items().reorderKanban('done', [...items().kanban.done].reverse());

    await restore(core, cards[1].id);
    expect(items().kanban.ready.map((c) => c.text)).toEqual(['다', '가', '나']);
    expect(items().kanban.done.map((c) => c.text)).toEqual(['마', '라']);
    await vi.advanceTimersByTimeAsync(300);
    expect(storedOrder(core, 'ready')).toEqual(['가', '나', '다']);

    lock.locked = false;
    await flushAtQuit();
    expect(storedOrder(core, 'ready')).toEqual(['다', '가', '나']);
    expect(storedOrder(core, 'done')).toEqual(['마', '라']);
    expect(items().givenOrders).toEqual({});
    await items().loadPersistentData();
    expect(items().kanban.ready.map((c) => c.text)).toEqual(['다', '가', '나']);
    expect(notices()).toEqual([]);
  });

  it('a newer order survives the answer to the send of an older one', async () => {
    vi.useFakeTimers();
    const { core } = await lockedBoards([]);
    const release = holdCommands(core.invoke, ['reorder_kanban_items']);
    const [a, b, c] = items().kanban.ready;
    items().reorderKanban('ready', [c, b, a]);
    await vi.advanceTimersByTimeAsync(300);
    items().reorderKanban('ready', [b, c, a]);
    release();
    await vi.advanceTimersByTimeAsync(0);
    expect(storedOrder(core, 'ready')).toEqual(['다', '나', '가']);
    await items().loadPersistentData();
    expect(items().kanban.ready.map((card) => card.text)).toEqual(['나', '다', '가']);
    await vi.advanceTimersByTimeAsync(300);
    expect(storedOrder(core, 'ready')).toEqual(['나', '다', '가']);
    expect(items().givenOrders).toEqual({});
  });
});

describe('a text edit whose save failed', () => {
  it.each([
    {
      kind: 'note',
      failure: 'Failed to update brain dump:',
      edit: (id: string, text: string) => items().updateBrainDump(id, text, '새 설명'),
      shown: (id: string) => items().brainDump.find((n) => n.id === id),
      stored: (core: FakeBoardCore, id: string) => core.note(id),
      ids: (s: Awaited<ReturnType<typeof lockedBoards>>) => [s.note.id, s.other.id],
      command: 'update_brain_dump_item',
    },
    {
      kind: 'card',
      failure: 'Failed to update kanban item:',
      edit: (id: string, text: string) => items().updateKanban(id, text, '새 설명'),
      shown: (id: string) => items().kanban.ready.find((c) => c.id === id),
      stored: (core: FakeBoardCore, id: string) => core.card(id),
      ids: (s: Awaited<ReturnType<typeof lockedBoards>>) => [s.cards[0].id, s.cards[1].id],
      command: 'update_kanban_item',
    },
  ])('of a $kind stays shown and goes out with the next edit and at quit', async ({ failure, edit, shown, stored, ids, command }) => {
    const setup = await lockedBoards([command]);
    const { core, lock } = setup;
    const [first, second] = ids(setup);
    await edit(first, '잠긴 동안 고침');
    expect(shown(first)).toMatchObject({ text: '잠긴 동안 고침', description: '새 설명' });
    expect(stored(core, first)?.description).not.toBe('새 설명');
    expect(notices()).toEqual([failure]);
    expect(useUndoStore.getState().past).toEqual([]);

    // Still held: another edit fails too, and both stay pending.
    await edit(second, '두 번째');
    expect(Object.keys(items().unsavedWrites)).toHaveLength(2);

    lock.locked = false;
    await edit(second, '세 번째');
    await vi.waitFor(() => expect(stored(core, first)?.text).toBe('잠긴 동안 고침'));
    expect(stored(core, second)?.text).toBe('세 번째');
    expect(items().unsavedWrites).toEqual({});
    expect(notices()).toEqual([]);
  });

  it('stays shown when the boards are read afresh before it is stored', async () => {
    const { lock, note, cards } = await lockedBoards(['update_brain_dump_item', 'update_kanban_item']);
    await items().updateBrainDump(note.id, '메모 고침', '');
    await items().updateKanban(cards[2].id, '카드 고침', '');
    await items().loadPersistentData();
    expect(items().brainDump.find((n) => n.id === note.id)?.text).toBe('메모 고침');
    expect(items().kanban.ready.map((c) => c.text)).toEqual(['가', '나', '카드 고침']);
    lock.locked = false;
    await flushAtQuit();
    await items().loadPersistentData();
    expect(items().kanban.ready.map((c) => c.text)).toEqual(['가', '나', '카드 고침']);
  });

  it('follows the note to the board it was moved to before it is sent again', async () => {
    const { core, lock, note } = await lockedBoards(['update_brain_dump_item']);
    await items().updateBrainDump(note.id, '옮길 메모', '고친 설명');
    lock.locked = false;
    await items().brainDumpToKanban(note.id, 'review');
    const card = items().kanban.review[0];
    await flushAtQuit();
    expect(core.card(card.id)).toMatchObject({ text: '옮길 메모', description: '고친 설명' });
    expect(items().kanban.review[0]).toMatchObject({ text: '옮길 메모', description: '고친 설명' });
  });
});

describe('an attachment list whose save failed', () => {
  it('is kept on the record and stored at quit', async () => {
    const { core, lock, cards } = await lockedBoards(['update_kanban_attachments']);
    items().storeKanbanAttachments(cards[0].id, '["1_a.txt"]');
    await vi.waitFor(() => expect(notices()).toEqual(['Failed to update attachments:']));
    expect(items().kanban.ready[0].attachments).toBe('["1_a.txt"]');
    lock.locked = false;
    await flushAtQuit();
    expect(core.card(cards[0].id)?.attachments).toBe('["1_a.txt"]');
    expect(notices()).toEqual([]);
    expect(console.error).toHaveBeenCalledWith('Failed to update attachments:', LOCKED);
  });
});

import { describe, expect, it } from 'vitest';
import { useItemsStore } from '@/boards/useItemsStore';
import type { KanbanItem } from '@/client/types';
import { useUndoStore } from '@/shared/useUndoStore';
import { FakeBoardCore } from './fakeBoardCore';

const items = () => useItemsStore.getState();
const history = () => useUndoStore.getState();
const noteTexts = () => items().brainDump.map((n) => n.text);
const cardTexts = (column: 'backlog' | 'ready' | 'inProgress' | 'review' | 'done') =>
  items().kanban[column].map((c) => c.text);

// What the boards show must always be what the core holds as active.
function expectBoardsMatchCore(core: FakeBoardCore) {
  expect(items().brainDump.map((n) => n.id).sort()).toEqual(core.active('brain_dump').map((r) => r.id).sort());
  const shownCards = Object.values(items().kanban).flatMap((list: KanbanItem[]) => list.map((c) => c.id));
  expect(shownCards.sort()).toEqual(core.active('kanban').map((r) => r.id).sort());
}

describe('undo entries follow their item across new ids', () => {
  it('undo of an add, redo, undo again deletes the note the redo made', async () => {
    const core = new FakeBoardCore();
    await items().addBrainDump('n', 'd');
    const first = items().brainDump[0].id;
    await history().undo();
    expect(items().brainDump).toEqual([]);
    expect(core.note(first)).toBeUndefined();
    await history().redo();
    const second = items().brainDump[0].id;
    expect(second).not.toBe(first);
    expect(items().brainDump[0]).toMatchObject({ text: 'n', description: 'd' });
    await history().undo();
    expect(items().brainDump).toEqual([]);
    expect(core.rows).toEqual([]);
    expect(core.calls('permanent_delete_item')).toEqual([
      { id: first, source: 'brain_dump' },
      { id: second, source: 'brain_dump' },
    ]);
  });

  it('undo of a move to a column, redo, undo again each move the item under its id of the moment', async () => {
    const core = new FakeBoardCore();
    core.addNote('n');
    await items().loadPersistentData();
    await items().brainDumpToKanban(items().brainDump[0].id, 'review');
    expect(cardTexts('review')).toEqual(['n']);
    await history().undo();
    expect([noteTexts(), cardTexts('review')]).toEqual([['n'], []]);
    await history().redo();
    expect([noteTexts(), cardTexts('review')]).toEqual([[], ['n']]);
    const redoneCard = items().kanban.review[0].id;
    await history().undo();
    expect(core.calls('kanban_to_brain_dump').at(-1)).toEqual({ id: redoneCard });
    expect([noteTexts(), cardTexts('review')]).toEqual([['n'], []]);
    expectBoardsMatchCore(core);
  });

  it('undo and redo of a move to the brain dump send the card back to its column', async () => {
    const core = new FakeBoardCore();
    core.addCard('c', 'inProgress');
    await items().loadPersistentData();
    await items().kanbanToBrainDump(items().kanban.inProgress[0].id, 'inProgress');
    expect([noteTexts(), cardTexts('inProgress')]).toEqual([['c'], []]);
    await history().undo();
    expect([noteTexts(), cardTexts('inProgress')]).toEqual([[], ['c']]);
    await history().redo();
    await history().undo();
    expect([noteTexts(), cardTexts('inProgress')]).toEqual([[], ['c']]);
    expectBoardsMatchCore(core);
  });

  it('add, move to the board, undo twice removes it everywhere; redo twice brings it back as a card', async () => {
    const core = new FakeBoardCore();
    await items().addBrainDump('n', '');
    await items().brainDumpToKanban(items().brainDump[0].id, 'ready');
    await history().undo();
    await history().undo();
    expect(noteTexts()).toEqual([]);
    expect(cardTexts('ready')).toEqual([]);
    expect(core.rows).toEqual([]);
    await history().redo();
    await history().redo();
    expect(noteTexts()).toEqual([]);
    expect(cardTexts('ready')).toEqual(['n']);
    expectBoardsMatchCore(core);
    expect(history().past.map((e) => e.label)).toEqual(['"n" 브레인덤프에 추가', '"n" 칸반으로 이동']);
  });

  it('a column move recorded after a move between the boards still finds the card after undoing both and redoing both', async () => {
    const core = new FakeBoardCore();
    core.addNote('n');
    await items().loadPersistentData();
    await items().brainDumpToKanban(items().brainDump[0].id, 'ready');
    await items().moveKanban(items().kanban.ready[0].id, 'ready', 'done');
    await history().undo();
    expect(cardTexts('ready')).toEqual(['n']);
    await history().undo();
    expect(noteTexts()).toEqual(['n']);
    await history().redo();
    await history().redo();
    expect(cardTexts('done')).toEqual(['n']);
    expect(items().kanban.done[0].columnName).toBe('done');
    expectBoardsMatchCore(core);
    expect(core.card(items().kanban.done[0].id)?.column).toBe('done');
  });

  it('a trash entry recorded before a move between the boards follows the item to its new id', async () => {
    const core = new FakeBoardCore();
    core.addNote('n');
    await items().loadPersistentData();
    const original = items().brainDump[0].id;
    await items().brainDumpToKanban(original, 'ready');
    await history().undo();
    await items().removeBrainDump(items().brainDump[0].id);
    await history().undo();
    expect(noteTexts()).toEqual(['n']);
    expectBoardsMatchCore(core);
  });
});

describe('trash entries', () => {
  it('undo restores the note in its stored place and redo trashes it again', async () => {
    const core = new FakeBoardCore();
    core.addNote('a');
    core.addNote('b');
    await items().loadPersistentData();
    const a = items().brainDump[0].id;
    await items().removeBrainDump(a);
    expect(noteTexts()).toEqual(['b']);
    await history().undo();
    expect(noteTexts()).toEqual(['a', 'b']);
    expect(core.calls('restore_item')).toEqual([{ id: a, source: 'brain_dump' }]);
    await history().redo();
    expect(noteTexts()).toEqual(['b']);
    expect(core.note(a)?.status).toBe('deleted');
  });

  it('undo restores a card in its stored place in its column', async () => {
    const core = new FakeBoardCore();
    core.addCard('a', 'review');
    core.addCard('b', 'review');
    await items().loadPersistentData();
    await items().removeKanban(items().kanban.review[0].id, 'review');
    await history().undo();
    expect(cardTexts('review')).toEqual(['a', 'b']);
    expectBoardsMatchCore(core);
  });

  it.each([
    ['note', () => items().removeBrainDump(items().brainDump[0].id)],
    ['card', () => items().removeKanban(items().kanban.ready[0].id, 'ready')],
  ])('after the trash is emptied, undoing the trash step of a %s brings back nothing the core lacks', async (_, trash) => {
    const core = new FakeBoardCore();
    core.addNote('n');
    core.addCard('c', 'ready');
    await items().loadPersistentData();
    await trash();
    await core.invoke('empty_trash');
    await history().undo();
    expectBoardsMatchCore(core);
    expect(noteTexts().length + cardTexts('ready').length).toBe(1);
  });

  it('undoing a trash entry of an item the trash view already restored shows it once', async () => {
    const core = new FakeBoardCore();
    core.addNote('n');
    await items().loadPersistentData();
    const id = items().brainDump[0].id;
    await items().removeBrainDump(id);
    // The trash view's restore and its board reload.
    core.note(id)!.status = 'active';
    await items().loadPersistentData();
    await history().undo();
    expect(noteTexts()).toEqual(['n']);
  });

  it('a failing undo step rejects and leaves the history as it was', async () => {
    const core = new FakeBoardCore({ restore_item: () => Promise.reject('database is locked') });
    core.addNote('n');
    await items().loadPersistentData();
    await items().removeBrainDump(items().brainDump[0].id);
    const past = history().past;
    await expect(history().undo()).rejects.toBe('database is locked');
    expect(history().past).toBe(past);
    expect(noteTexts()).toEqual([]);
  });
});

describe('column move entries', () => {
  it('undo puts the card back at the end of its first column, redo moves it again', async () => {
    const core = new FakeBoardCore();
    core.addCard('a', 'ready');
    core.addCard('b', 'ready');
    await items().loadPersistentData();
    await items().moveKanban(items().kanban.ready[0].id, 'ready', 'done');
    expect([cardTexts('ready'), cardTexts('done')]).toEqual([['b'], ['a']]);
    await history().undo();
    expect([cardTexts('ready'), cardTexts('done')]).toEqual([['b', 'a'], []]);
    expect(items().kanban.ready[1].columnName).toBe('ready');
    await history().redo();
    expect([cardTexts('ready'), cardTexts('done')]).toEqual([['b'], ['a']]);
    expect(core.calls('move_kanban_item').map((a) => a.toColumn)).toEqual(['done', 'ready', 'done']);
  });
});

describe('steps whose item was deleted for good', () => {
  // The trash view's "empty the trash": every trashed row leaves the core for good.
  const emptyTrash = (core: FakeBoardCore) => {
    core.rows = core.rows.filter((r) => r.status !== 'deleted');
  };
  const sentFor = (core: FakeBoardCore, names: string[]) => names.flatMap((n) => core.calls(n));

  it.each([
    ['a note', async (core: FakeBoardCore) => {
      core.addNote('n');
      await items().loadPersistentData();
      await items().removeBrainDump(items().brainDump[0].id);
    }],
    ['a card', async (core: FakeBoardCore) => {
      core.addCard('c', 'review');
      await items().loadPersistentData();
      await items().removeKanban(items().kanban.review[0].id, 'review');
    }],
  ])('undoing the trashing of %s emptied from the trash since drops the step and says so', async (_what, trash) => {
    const core = new FakeBoardCore();
    await trash(core);
    emptyTrash(core);
    await history().undo();
    expect(history().past).toEqual([]);
    expect(history().future).toEqual([]);
    expect(history().notice).toBe('항목이 더 이상 존재하지 않습니다');
    expectBoardsMatchCore(core);
    // Nothing is left to undo: a second Ctrl+Z sends nothing more.
    const sent = core.invoke.mock.calls.length;
    await history().undo();
    expect(core.invoke.mock.calls.length).toBe(sent);
  });

  it('every older step of the same item is dropped too, without a command for it', async () => {
    const core = new FakeBoardCore();
    await items().addBrainDump('n', '');
    await items().brainDumpToKanban(items().brainDump[0].id, 'ready');
    await items().moveKanban(items().kanban.ready[0].id, 'ready', 'done');
    await items().removeKanban(items().kanban.done[0].id, 'done');
    emptyTrash(core);
    const before = sentFor(core, ['move_kanban_item', 'kanban_to_brain_dump', 'permanent_delete_item']).length;
    for (let i = 0; i < 4; i++) {
      await history().undo();
      expect(history().notice).toBe('항목이 더 이상 존재하지 않습니다');
      expect(history().past).toHaveLength(3 - i);
    }
    expect(sentFor(core, ['move_kanban_item', 'kanban_to_brain_dump', 'permanent_delete_item'])).toHaveLength(before);
    expect(history().future).toEqual([]);
    expectBoardsMatchCore(core);
  });

  it('a move between the boards whose row the core no longer has is dropped, not retried', async () => {
    const core = new FakeBoardCore();
    core.addNote('n');
    await items().loadPersistentData();
    await items().brainDumpToKanban(items().brainDump[0].id, 'ready');
    core.rows = [];
    await history().undo();
    expect(core.calls('kanban_to_brain_dump')).toHaveLength(1);
    expect([history().past, history().future]).toEqual([[], []]);
    expect(history().notice).toBe('항목이 더 이상 존재하지 않습니다');
  });

  it('an item that is only in the trash is still brought back', async () => {
    const core = new FakeBoardCore();
    core.addNote('n');
    await items().loadPersistentData();
    await items().removeBrainDump(items().brainDump[0].id);
    await history().undo();
    expect(noteTexts()).toEqual(['n']);
    expect(history().notice).toBe('');
    expect(history().future).toHaveLength(1);
  });
});

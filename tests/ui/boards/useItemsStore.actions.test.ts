import { describe, expect, it, vi } from 'vitest';
import { useItemsStore } from '@/boards/useItemsStore';
import type { KanbanItem } from '@/client/types';
import { useUndoStore } from '@/shared/useUndoStore';
import { installInvoke } from '../support/invoke';
import { FakeBoardCore } from './fakeBoardCore';

const items = () => useItemsStore.getState();
const history = () => useUndoStore.getState();
const lastLabel = () => history().past.at(-1)?.label;
const columnTexts = (key: keyof ReturnType<typeof items>['kanban']) => items().kanban[key].map((c) => c.text);

async function loadFrom(core: FakeBoardCore) {
  await items().loadPersistentData();
  return core;
}

describe('undo labels', () => {
  const long = 'abcdefghijklmnopqrstuvwxy'; // 25 characters

  it('cuts add labels silently and marks a cut trash label with "..."', async () => {
    new FakeBoardCore();
    await items().addBrainDump(long, '');
    expect(lastLabel()).toBe('"abcdefghijklmnopqrst" 브레인덤프에 추가');
    await items().removeBrainDump(items().brainDump[0].id);
    expect(lastLabel()).toBe('"abcdefghijklmnopqrst..." 휴지통으로 이동');
  });

  it.each([
    ['addKanban', async () => items().addKanban('card', 'ready', ''), '"card" 칸반에 추가'],
    ['brainDumpToKanban', async () => items().brainDumpToKanban(items().brainDump[0].id), '"note" 칸반으로 이동'],
    ['kanbanToBrainDump', async () => items().kanbanToBrainDump(items().kanban.review[0].id, 'review'), '"card" 브레인덤프로 이동'],
    ['moveKanban', async () => items().moveKanban(items().kanban.review[0].id, 'review', 'done'), '"card" 이동'],
    ['removeKanban', async () => items().removeKanban(items().kanban.review[0].id, 'review'), '"card" 휴지통으로 이동'],
    ['removeBrainDump', async () => items().removeBrainDump(items().brainDump[0].id), '"note" 휴지통으로 이동'],
  ])('%s pushes its label', async (_name, act, label) => {
    const core = new FakeBoardCore();
    core.addNote('note');
    core.addCard('card', 'review');
    await loadFrom(core);
    await act();
    expect(history().past).toHaveLength(1);
    expect(lastLabel()).toBe(label);
  });

  it('a trash label of exactly 20 characters has no "..."', async () => {
    const core = new FakeBoardCore();
    core.addNote('12345678901234567890');
    await loadFrom(core);
    await items().removeBrainDump(items().brainDump[0].id);
    expect(lastLabel()).toBe('"12345678901234567890" 휴지통으로 이동');
  });
});

describe('board actions', () => {
  it('brainDumpToKanban without a column, or with an empty one, puts the card at the end of the backlog', async () => {
    const core = new FakeBoardCore();
    core.addNote('a');
    core.addNote('b');
    core.addCard('old', 'backlog');
    await loadFrom(core);
    const [a, b] = items().brainDump;
    await items().brainDumpToKanban(a.id);
    await items().brainDumpToKanban(b.id, '');
    expect(columnTexts('backlog')).toEqual(['old', 'a', 'b']);
    expect(items().brainDump).toEqual([]);
    expect(core.calls('brain_dump_to_kanban').map((a) => a.targetColumn)).toEqual(['backlog', 'backlog']);
  });

  it('moveKanban for a card not in the named column sends nothing and pushes nothing', async () => {
    const core = new FakeBoardCore();
    core.addCard('c', 'ready');
    await loadFrom(core);
    await items().moveKanban(items().kanban.ready[0].id, 'backlog', 'done');
    expect(core.calls('move_kanban_item')).toEqual([]);
    expect(history().past).toEqual([]);
    expect(columnTexts('ready')).toEqual(['c']);
  });

  it('moveKanban puts the card at the end of the target with its new column name', async () => {
    const core = new FakeBoardCore();
    const c = core.addCard('c', 'ready');
    core.addCard('d', 'done');
    await loadFrom(core);
    await items().moveKanban(c.id, 'ready', 'done');
    expect(items().kanban.ready).toEqual([]);
    expect(items().kanban.done.map((k) => [k.text, k.columnName])).toEqual([['d', 'done'], ['c', 'done']]);
  });

  it('removeBrainDump for an unknown id still sends the delete and pushes nothing', async () => {
    const core = new FakeBoardCore();
    await items().removeBrainDump('ghost');
    expect(core.calls('delete_brain_dump_item')).toEqual([{ id: 'ghost' }]);
    expect(history().past).toEqual([]);
  });

  it('updateKanban changes only the first column, in board order, that holds the id', async () => {
    const card = (column: string): KanbanItem => ({
      id: 'same', text: 'old', columnName: column, sortOrder: 0, description: '', attachments: '[]', createdAt: '',
    });
    installInvoke({ update_kanban_item: () => null });
    useItemsStore.setState({
      kanban: { done: [card('done')], backlog: [], ready: [card('ready')], inProgress: [], review: [] } as never,
    });
    await items().updateKanban('same', 'new', 'desc');
    expect(items().kanban.ready[0]).toMatchObject({ text: 'new', description: 'desc' });
    expect(items().kanban.done[0].text).toBe('old');
  });

  it('update and toggle of a note change it in place and push no entry', async () => {
    const core = new FakeBoardCore();
    const n = core.addNote('n');
    await loadFrom(core);
    await items().updateBrainDump(n.id, 'm', 'body');
    await items().toggleBrainDump(n.id);
    expect(items().brainDump[0]).toMatchObject({ text: 'm', description: 'body', done: true });
    expect(history().past).toEqual([]);
  });

  it('archiving takes the item off its board and pushes no entry', async () => {
    const core = new FakeBoardCore();
    const n = core.addNote('n');
    const c = core.addCard('c', 'review');
    await loadFrom(core);
    await items().archiveBrainDump(n.id);
    await items().archiveKanban(c.id, 'review');
    expect([items().brainDump, items().kanban.review]).toEqual([[], []]);
    expect(core.calls('archive_item')).toEqual([
      { id: n.id, source: 'brain_dump' },
      { id: c.id, source: 'kanban' },
    ]);
    expect(history().past).toEqual([]);
  });

  it('a new note with an attachment list shows it once linked, and keeps it across undo and redo of the add', async () => {
    const core = new FakeBoardCore();
    const list = '[{"name":"a.txt","stored":"1_a.txt"}]';
    await items().addBrainDump('n', '', list);
    expect(items().brainDump[0].attachments).toBe(list);
    await history().undo();
    expect(items().brainDump).toEqual([]);
    await history().redo();
    expect(items().brainDump).toHaveLength(1);
    expect(items().brainDump[0].attachments).toBe(list);
    expect(core.active('brain_dump').map((r) => r.attachments)).toEqual([list]);
  });

  it('a card added with "[]" sends no link', async () => {
    const core = new FakeBoardCore();
    await items().addKanban('c', 'ready', '', '[]');
    await items().addKanban('d', 'ready', '');
    expect(core.calls('update_kanban_attachments')).toEqual([]);
    expect(columnTexts('ready')).toEqual(['c', 'd']);
  });

  it('a failed link leaves the card added with "[]" and its entry in the history', async () => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    new FakeBoardCore({ update_kanban_attachments: () => Promise.reject('disk full') });
    await items().addKanban('c', 'ready', '', '[{"name":"a"}]');
    expect(items().kanban.ready.map((c) => c.attachments)).toEqual(['[]']);
    expect(history().past).toHaveLength(1);
    expect(error).toHaveBeenCalledWith('Failed to add kanban item:', 'disk full');
  });
});

describe('failures', () => {
  it.each([
    ['addBrainDump', 'add_brain_dump_item', () => items().addBrainDump('t', ''), 'Failed to add brain dump:'],
    ['toggleBrainDump', 'toggle_brain_dump_item', () => items().toggleBrainDump('n'), 'Failed to toggle brain dump:'],
    ['removeBrainDump', 'delete_brain_dump_item', () => items().removeBrainDump('n'), 'Failed to remove brain dump:'],
    ['brainDumpToKanban', 'brain_dump_to_kanban', () => items().brainDumpToKanban('n'), 'Failed to move to kanban:'],
    ['kanbanToBrainDump', 'kanban_to_brain_dump', () => items().kanbanToBrainDump('k', 'ready'), 'Failed to move to brain dump:'],
    ['addKanban', 'add_kanban_item', () => items().addKanban('t', 'ready', ''), 'Failed to add kanban item:'],
    ['moveKanban', 'move_kanban_item', () => items().moveKanban('k', 'ready', 'done'), 'Failed to move kanban item:'],
    ['removeKanban', 'delete_kanban_item', () => items().removeKanban('k', 'ready'), 'Failed to remove kanban item:'],
    ['archiveBrainDump', 'archive_item', () => items().archiveBrainDump('n'), 'Failed to archive brain dump:'],
    ['archiveKanban', 'archive_item', () => items().archiveKanban('k', 'ready'), 'Failed to archive kanban item:'],
  ])('%s writes its message, keeps the lists and pushes nothing', async (_name, command, act, message) => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    const core = new FakeBoardCore({ [command]: () => Promise.reject('database is locked') });
    const n = core.addNote('note');
    const k = core.addCard('card', 'ready');
    await loadFrom(core);
    // The fixed ids above name these rows in the table's calls.
    useItemsStore.setState({
      brainDump: [{ ...n, id: 'n' }],
      kanban: { ...items().kanban, ready: [{ ...k, id: 'k' }] },
    });
    const before = { brainDump: items().brainDump, kanban: items().kanban };
    await act();
    expect(error).toHaveBeenCalledWith(message, 'database is locked');
    expect({ brainDump: items().brainDump, kanban: items().kanban }).toEqual(before);
    expect(history().past).toEqual([]);
  });
});

describe('kanban reorder', () => {
  const card = (id: string, column = 'ready'): KanbanItem => ({
    id, text: id, columnName: column, sortOrder: 0, description: '', attachments: '[]', createdAt: '',
  });

  it('shows the order at once and sends one reorder with the final order 300 ms after the last change', async () => {
    vi.useFakeTimers();
    const invoke = installInvoke({ reorder_kanban_items: () => null });
    items().reorderKanban('ready', [card('b'), card('a'), card('c')]);
    expect(items().kanban.ready.map((c) => c.id)).toEqual(['b', 'a', 'c']);
    await vi.advanceTimersByTimeAsync(200);
    items().reorderKanban('ready', [card('c'), card('b'), card('a')]);
    await vi.advanceTimersByTimeAsync(299);
    expect(invoke).not.toHaveBeenCalled();
    await vi.advanceTimersByTimeAsync(1);
    expect(invoke.mock.calls).toEqual([['reorder_kanban_items', { column: 'ready', ids: ['c', 'b', 'a'] }, undefined]]);
    expect(history().past).toEqual([]);
  });

  it('a reordering of another column within 300 ms is sent too, each column after its own pause', async () => {
    vi.useFakeTimers();
    const invoke = installInvoke({ reorder_kanban_items: () => null });
    items().reorderKanban('ready', [card('a'), card('b')]);
    await vi.advanceTimersByTimeAsync(100);
    items().reorderKanban('done', [card('y', 'done'), card('x', 'done')]);
    await vi.advanceTimersByTimeAsync(200);
    expect(invoke.mock.calls.map((c) => c[1])).toEqual([{ column: 'ready', ids: ['a', 'b'] }]);
    await vi.advanceTimersByTimeAsync(1000);
    expect(invoke.mock.calls.map((c) => c[1])).toEqual([
      { column: 'ready', ids: ['a', 'b'] },
      { column: 'done', ids: ['y', 'x'] },
    ]);
  });

  it('sends the column as it stands when the timer fires', async () => {
    vi.useFakeTimers();
    const invoke = installInvoke({ reorder_kanban_items: () => null });
    items().reorderKanban('ready', [card('a'), card('b')]);
    useItemsStore.setState({ kanban: { ...items().kanban, ready: [card('b')] } });
    await vi.advanceTimersByTimeAsync(300);
    expect(invoke.mock.calls.map((c) => c[1])).toEqual([{ column: 'ready', ids: ['b'] }]);
  });

  it('a failed send is written to the console and the new order stays', async () => {
    vi.useFakeTimers();
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    installInvoke({ reorder_kanban_items: () => Promise.reject('busy') });
    items().reorderKanban('ready', [card('b'), card('a')]);
    await vi.advanceTimersByTimeAsync(300);
    expect(error).toHaveBeenCalledWith('Failed to reorder kanban:', 'busy');
    expect(items().kanban.ready.map((c) => c.id)).toEqual(['b', 'a']);
  });
});

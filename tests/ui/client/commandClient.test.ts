import { describe, expect, it } from 'vitest';
import { commandClient } from '@/client/commandClient';
import { installInvoke } from '../support/invoke';

const block = { id: 'b1', startSlot: 10, endSlot: 12, title: 'Focus', category: 'work' };
const priority = { id: 'p1', text: 'Write', done: false };

// Each wrapper: how it is called, and exactly what reaches the shell.
const calls: [string, () => Promise<unknown>, string, object][] = [
  ['getPriorities', () => commandClient.getPriorities('2026-03-07'), 'get_priorities', { date: '2026-03-07' }],
  ['savePriorities', () => commandClient.savePriorities('2026-03-07', [priority]), 'save_priorities', { date: '2026-03-07', priorities: [priority] }],
  ['getTimeBlocks', () => commandClient.getTimeBlocks('2026-03-07'), 'get_time_blocks', { date: '2026-03-07' }],
  ['saveTimeBlock', () => commandClient.saveTimeBlock('2026-03-07', block), 'save_time_block', { date: '2026-03-07', block }],
  ['deleteTimeBlock', () => commandClient.deleteTimeBlock('b1'), 'delete_time_block', { id: 'b1' }],
  ['getIncompletePriorities', () => commandClient.getIncompletePriorities('2026-03-06'), 'get_incomplete_priorities', { date: '2026-03-06' }],
  ['getBrainDumpItems', () => commandClient.getBrainDumpItems(), 'get_brain_dump_items', {}],
  ['addBrainDumpItem', () => commandClient.addBrainDumpItem('note', 'more'), 'add_brain_dump_item', { text: 'note', description: 'more' }],
  ['updateBrainDumpItem', () => commandClient.updateBrainDumpItem('n1', 't', 'd'), 'update_brain_dump_item', { id: 'n1', text: 't', description: 'd' }],
  ['toggleBrainDumpItem', () => commandClient.toggleBrainDumpItem('n1'), 'toggle_brain_dump_item', { id: 'n1' }],
  ['deleteBrainDumpItem', () => commandClient.deleteBrainDumpItem('n1'), 'delete_brain_dump_item', { id: 'n1' }],
  ['brainDumpToKanban', () => commandClient.brainDumpToKanban('n1', 'ready'), 'brain_dump_to_kanban', { id: 'n1', targetColumn: 'ready' }],
  ['kanbanToBrainDump', () => commandClient.kanbanToBrainDump('k1'), 'kanban_to_brain_dump', { id: 'k1' }],
  ['getKanbanItems', () => commandClient.getKanbanItems(), 'get_kanban_items', {}],
  ['addKanbanItem', () => commandClient.addKanbanItem('card', 'review', 'desc'), 'add_kanban_item', { text: 'card', column: 'review', description: 'desc' }],
  ['updateKanbanItem', () => commandClient.updateKanbanItem('k1', 't', 'd'), 'update_kanban_item', { id: 'k1', text: 't', description: 'd' }],
  ['moveKanbanItem', () => commandClient.moveKanbanItem('k1', 'done'), 'move_kanban_item', { id: 'k1', toColumn: 'done' }],
  ['deleteKanbanItem', () => commandClient.deleteKanbanItem('k1'), 'delete_kanban_item', { id: 'k1' }],
  ['reorderKanbanItems', () => commandClient.reorderKanbanItems('ready', ['a', 'b']), 'reorder_kanban_items', { column: 'ready', ids: ['a', 'b'] }],
  ['getDatesWithData', () => commandClient.getDatesWithData(), 'get_dates_with_data', {}],
  ['importIcs', () => commandClient.importIcs('/tmp/a.ics', '2026-03-07'), 'import_ics', { path: '/tmp/a.ics', date: '2026-03-07' }],
  ['exportJson', () => commandClient.exportJson('/tmp/a.json'), 'export_json', { path: '/tmp/a.json' }],
  ['exportCsv', () => commandClient.exportCsv('/tmp/a.csv'), 'export_csv', { path: '/tmp/a.csv' }],
  ['getStats', () => commandClient.getStats('2026-03-01', '2026-03-07'), 'get_stats', { startDate: '2026-03-01', endDate: '2026-03-07' }],
  ['archiveItem', () => commandClient.archiveItem('n1', 'brain_dump'), 'archive_item', { id: 'n1', source: 'brain_dump' }],
  ['restoreItem', () => commandClient.restoreItem('k1', 'kanban'), 'restore_item', { id: 'k1', source: 'kanban' }],
  ['permanentDeleteItem', () => commandClient.permanentDeleteItem('k1', 'kanban'), 'permanent_delete_item', { id: 'k1', source: 'kanban' }],
  ['getArchivedItems', () => commandClient.getArchivedItems(), 'get_archived_items', {}],
  ['getTrashedItems', () => commandClient.getTrashedItems(), 'get_trashed_items', {}],
  ['emptyTrash', () => commandClient.emptyTrash(), 'empty_trash', {}],
  ['attachFile', () => commandClient.attachFile('/home/u/a.pdf'), 'attach_file', { sourcePath: '/home/u/a.pdf' }],
  ['openAttachment', () => commandClient.openAttachment('1_a.pdf'), 'open_attachment', { filename: '1_a.pdf' }],
  ['updateBrainDumpAttachments', () => commandClient.updateBrainDumpAttachments('n1', '["1_a.pdf"]'), 'update_brain_dump_attachments', { id: 'n1', attachments: '["1_a.pdf"]' }],
  ['updateKanbanAttachments', () => commandClient.updateKanbanAttachments('k1', '[]'), 'update_kanban_attachments', { id: 'k1', attachments: '[]' }],
];

describe('commandClient', () => {
  it('has one wrapper per command, in the command table order', () => {
    expect(Object.keys(commandClient)).toEqual(calls.map(([name]) => name));
    expect(calls).toHaveLength(34);
  });

  it.each(calls)('%s sends exactly its argument object', async (_name, call, command, args) => {
    const invoke = installInvoke({ [command]: () => 'reply' });
    await expect(call()).resolves.toBe('reply');
    expect(invoke).toHaveBeenCalledTimes(1);
    expect(invoke.mock.calls[0][0]).toBe(command);
    expect(invoke.mock.calls[0][1]).toStrictEqual(args);
  });

  it('defaults the add descriptions to the empty text and the target column to null', async () => {
    const invoke = installInvoke({
      add_brain_dump_item: () => null,
      add_kanban_item: () => null,
      brain_dump_to_kanban: () => null,
    });
    await commandClient.addBrainDumpItem('note');
    await commandClient.addBrainDumpItem('note', null);
    await commandClient.addKanbanItem('card', 'backlog', undefined);
    await commandClient.brainDumpToKanban('n1');
    await commandClient.brainDumpToKanban('n1', null);
    expect(invoke.mock.calls.map((c) => c[1])).toStrictEqual([
      { text: 'note', description: '' },
      { text: 'note', description: '' },
      { text: 'card', column: 'backlog', description: '' },
      { id: 'n1', targetColumn: null },
      { id: 'n1', targetColumn: null },
    ]);
  });

  it('drops an undefined argument so the core reports the key missing', async () => {
    const invoke = installInvoke({ update_kanban_item: () => null });
    await commandClient.updateKanbanItem('k1', 'text', undefined as unknown as string);
    const sent = invoke.mock.calls[0][1] as Record<string, unknown>;
    expect(sent).toStrictEqual({ id: 'k1', text: 'text' });
    expect('description' in sent).toBe(false);
  });

  it('keeps an empty text and null values other than the defaults as given', async () => {
    const invoke = installInvoke({ update_brain_dump_item: () => null });
    await commandClient.updateBrainDumpItem('n1', '', null as unknown as string);
    expect(invoke.mock.calls[0][1]).toStrictEqual({ id: 'n1', text: '', description: null });
  });

  it('passes the core error text through unchanged', async () => {
    installInvoke({ save_time_block: () => Promise.reject('시작 시간이 종료 시간보다 앞서야 합니다') });
    await expect(commandClient.saveTimeBlock('2026-03-07', block)).rejects.toBe('시작 시간이 종료 시간보다 앞서야 합니다');
  });

  it('resolves get_kanban_items with all five columns', async () => {
    const board = { backlog: [], ready: [], inProgress: [], review: [], done: [] };
    installInvoke({ get_kanban_items: () => board });
    await expect(commandClient.getKanbanItems()).resolves.toEqual(board);
  });
});

import { argsOf, invoke } from './invoke';
import type {
  ArchivedItem,
  BrainDumpItem,
  DayStats,
  ItemSource,
  KanbanBoard,
  KanbanItem,
  Priority,
  TimeBlock,
} from './types';

// One thin wrapper per core command. They neither catch nor retry: callers decide what
// a failure means. The only defaults are the two add descriptions and the target column.
export const commandClient = {
  getPriorities: (date: string) => invoke<Priority[]>('get_priorities', argsOf({ date })),

  savePriorities: (date: string, priorities: Priority[]) =>
    invoke<null>('save_priorities', argsOf({ date, priorities })),

  getTimeBlocks: (date: string) => invoke<TimeBlock[]>('get_time_blocks', argsOf({ date })),

  saveTimeBlock: (date: string, block: TimeBlock) => invoke<null>('save_time_block', argsOf({ date, block })),

  deleteTimeBlock: (id: string) => invoke<null>('delete_time_block', argsOf({ id })),

  getIncompletePriorities: (date: string) => invoke<Priority[]>('get_incomplete_priorities', argsOf({ date })),

  getBrainDumpItems: () => invoke<BrainDumpItem[]>('get_brain_dump_items'),

  addBrainDumpItem: (text: string, description?: string | null) =>
    invoke<BrainDumpItem>('add_brain_dump_item', argsOf({ text, description: description ?? '' })),

  updateBrainDumpItem: (id: string, text: string, description: string) =>
    invoke<null>('update_brain_dump_item', argsOf({ id, text, description })),

  toggleBrainDumpItem: (id: string) => invoke<null>('toggle_brain_dump_item', argsOf({ id })),

  deleteBrainDumpItem: (id: string) => invoke<null>('delete_brain_dump_item', argsOf({ id })),

  brainDumpToKanban: (id: string, targetColumn?: string | null) =>
    invoke<KanbanItem>('brain_dump_to_kanban', argsOf({ id, targetColumn: targetColumn ?? null })),

  kanbanToBrainDump: (id: string) => invoke<BrainDumpItem>('kanban_to_brain_dump', argsOf({ id })),

  getKanbanItems: () => invoke<KanbanBoard>('get_kanban_items'),

  addKanbanItem: (text: string, column: string, description?: string | null) =>
    invoke<KanbanItem>('add_kanban_item', argsOf({ text, column, description: description ?? '' })),

  updateKanbanItem: (id: string, text: string, description: string) =>
    invoke<null>('update_kanban_item', argsOf({ id, text, description })),

  moveKanbanItem: (id: string, toColumn: string) => invoke<null>('move_kanban_item', argsOf({ id, toColumn })),

  deleteKanbanItem: (id: string) => invoke<null>('delete_kanban_item', argsOf({ id })),

  reorderKanbanItems: (column: string, ids: string[]) =>
    invoke<null>('reorder_kanban_items', argsOf({ column, ids })),

  getDatesWithData: () => invoke<string[]>('get_dates_with_data'),

  importIcs: (path: string, date: string) => invoke<TimeBlock[]>('import_ics', argsOf({ path, date })),

  exportJson: (path: string) => invoke<null>('export_json', argsOf({ path })),

  exportCsv: (path: string) => invoke<null>('export_csv', argsOf({ path })),

  getStats: (startDate: string, endDate: string) => invoke<DayStats[]>('get_stats', argsOf({ startDate, endDate })),

  archiveItem: (id: string, source: ItemSource) => invoke<null>('archive_item', argsOf({ id, source })),

  restoreItem: (id: string, source: ItemSource) => invoke<null>('restore_item', argsOf({ id, source })),

  permanentDeleteItem: (id: string, source: ItemSource) =>
    invoke<null>('permanent_delete_item', argsOf({ id, source })),

  getArchivedItems: () => invoke<ArchivedItem[]>('get_archived_items'),

  getTrashedItems: () => invoke<ArchivedItem[]>('get_trashed_items'),

  emptyTrash: () => invoke<null>('empty_trash'),

  attachFile: (sourcePath: string) => invoke<string>('attach_file', argsOf({ sourcePath })),

  openAttachment: (filename: string) => invoke<null>('open_attachment', argsOf({ filename })),

  updateBrainDumpAttachments: (id: string, attachments: string) =>
    invoke<null>('update_brain_dump_attachments', argsOf({ id, attachments })),

  updateKanbanAttachments: (id: string, attachments: string) =>
    invoke<null>('update_kanban_attachments', argsOf({ id, attachments })),
};

export type CommandClient = typeof commandClient;

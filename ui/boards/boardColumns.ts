import type { KanbanBoard, KanbanItem } from '../client/types';

export type KanbanColumnKey = keyof KanbanBoard;

export interface KanbanColumnDef {
  key: KanbanColumnKey;
  label: string;
}

// The five columns in board order. The labels stay English in the Korean interface.
export const KANBAN_COLUMNS: KanbanColumnDef[] = [
  { key: 'backlog', label: 'Backlog' },
  { key: 'ready', label: 'Ready' },
  { key: 'inProgress', label: 'In Progress' },
  { key: 'review', label: 'Review' },
  { key: 'done', label: 'Done' },
];

export const KANBAN_COLUMN_KEYS: KanbanColumnKey[] = KANBAN_COLUMNS.map((column) => column.key);

// The backlog lives in its own slide-out, so the kanban panel shows only these.
export const WORKFLOW_COLUMNS: KanbanColumnDef[] = KANBAN_COLUMNS.filter((column) => column.key !== 'backlog');

export function emptyKanbanBoard(): KanbanBoard {
  return { backlog: [], ready: [], inProgress: [], review: [], done: [] };
}

// Column keys arrive from drag callbacks as plain text, so an unknown key reads as an
// empty column instead of undefined.
export function columnItems(board: KanbanBoard, key: string): KanbanItem[] {
  return Object.prototype.hasOwnProperty.call(board, key) ? (board as unknown as Record<string, KanbanItem[]>)[key] : [];
}

export function withColumn(board: KanbanBoard, key: string, list: KanbanItem[]): KanbanBoard {
  return { ...board, [key]: list };
}

// The first column, in board order, that holds the card; undefined when none does.
export function columnOf(board: KanbanBoard, id: string): KanbanColumnKey | undefined {
  return KANBAN_COLUMN_KEYS.find((key) => columnItems(board, key).some((card) => card.id === id));
}

// The column a card's dialog acts on: where the board holds it now, else where the
// card itself says it is.
export function columnOfCard(board: KanbanBoard, item: KanbanItem): string {
  return columnOf(board, item.id) ?? item.columnName;
}

import type { KanbanBoard, KanbanItem } from '../client/types';

export type KanbanColumnKey = keyof KanbanBoard;

export const KANBAN_COLUMN_KEYS: KanbanColumnKey[] = ['backlog', 'ready', 'inProgress', 'review', 'done'];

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

import type { KanbanBoard } from '../client/types';

export type KanbanColumnKey = keyof KanbanBoard;

export const KANBAN_COLUMN_KEYS: KanbanColumnKey[] = ['backlog', 'ready', 'inProgress', 'review', 'done'];

export function emptyKanbanBoard(): KanbanBoard {
  return { backlog: [], ready: [], inProgress: [], review: [], done: [] };
}

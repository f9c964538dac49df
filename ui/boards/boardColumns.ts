import type { KanbanBoard, KanbanItem } from '../client/types';
import { columnItems } from './kanbanColumns';

export { columnItems };

export interface KanbanColumnDef {
  key: string;
  label: string;
}

// The labels stay English in the Korean interface.
export const KANBAN_COLUMNS: KanbanColumnDef[] = [
  { key: 'backlog', label: 'Backlog' },
  { key: 'ready', label: 'Ready' },
  { key: 'inProgress', label: 'In Progress' },
  { key: 'review', label: 'Review' },
  { key: 'done', label: 'Done' },
];

// The backlog lives in its own slide-out, so the kanban panel shows only these.
export const WORKFLOW_COLUMNS: KanbanColumnDef[] = KANBAN_COLUMNS.filter((column) => column.key !== 'backlog');

// The column a card's dialog acts on: where the board holds it now, else where the
// card itself says it is.
export function columnOfCard(board: KanbanBoard, item: KanbanItem): string {
  const found = KANBAN_COLUMNS.find((column) => columnItems(board, column.key).some((card) => card.id === item.id));
  return found ? found.key : item.columnName;
}

// The records as the core writes them to JSON.

export interface Priority {
  id: string;
  text: string;
  done: boolean;
  sort_order?: number;
}

export interface TimeBlock {
  id: string;
  startSlot: number;
  endSlot: number;
  title: string;
  category: string;
}

export interface BrainDumpItem {
  id: string;
  text: string;
  done: boolean;
  description: string;
  attachments: string;
  createdAt: string;
}

export interface KanbanItem {
  id: string;
  text: string;
  columnName: string;
  sortOrder: number;
  description: string;
  attachments: string;
  createdAt: string;
}

export interface KanbanBoard {
  backlog: KanbanItem[];
  ready: KanbanItem[];
  inProgress: KanbanItem[];
  review: KanbanItem[];
  done: KanbanItem[];
}

export type ItemSource = 'brain_dump' | 'kanban';

export interface ArchivedItem {
  id: string;
  text: string;
  description: string;
  source: ItemSource;
  status: 'archived' | 'deleted';
  deletedAt: string | null;
  createdAt: string;
}

export interface CategoryMinutes {
  category: string;
  minutes: number;
}

export interface DayStats {
  date: string;
  totalPriorities: number;
  donePriorities: number;
  completionRate: number | null;
  timeBlocksCount: number;
  categoryMinutes: CategoryMinutes[];
}

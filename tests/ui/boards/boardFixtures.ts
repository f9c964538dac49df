import type { BrainDumpItem, KanbanBoard, KanbanItem } from '@/client/types';

export function note(id: string, extra: Partial<BrainDumpItem> = {}): BrainDumpItem {
  return { id, text: `note ${id}`, done: false, description: '', attachments: '[]', createdAt: '2026-01-01T00:00:00Z', ...extra };
}

export function card(id: string, columnName: string, extra: Partial<KanbanItem> = {}): KanbanItem {
  return {
    id,
    text: `card ${id}`,
    columnName,
    sortOrder: 0,
    description: '',
    attachments: '[]',
    createdAt: '2026-01-01T00:00:00Z',
    ...extra,
  };
}

export function board(columns: Partial<Record<keyof KanbanBoard, string[]>>): KanbanBoard {
  const make = (key: keyof KanbanBoard) => (columns[key] ?? []).map((id) => card(id, key));
  return { backlog: make('backlog'), ready: make('ready'), inProgress: make('inProgress'), review: make('review'), done: make('done') };
}

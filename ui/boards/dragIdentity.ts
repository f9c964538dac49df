import type { BrainDumpItem, KanbanItem } from '../client/types';

export const BRAIN_DUMP_DROP_ID = 'brain-dump-drop';
export const COLUMN_DROP_PREFIX = 'column-';
const NOTE_DRAG_PREFIX = 'bd-';

type Data = Record<string, unknown> | null | undefined;

// A drag source or drop target as the drag context hands it over: an id and the data
// record it was registered with.
export interface DragElement {
  id: string | number;
  data?: { current?: Data } | null;
}

// What such an element stands for on the boards.
export type DragIdentity =
  | { kind: 'note'; item: BrainDumpItem }
  | { kind: 'card'; item: KanbanItem; column: string }
  | { kind: 'brain-dump' }
  | { kind: 'column'; column: string };

// A note's drag id is prefixed so that it can never meet a card's id in the same context.
export function noteDragId(noteId: string): string {
  return `${NOTE_DRAG_PREFIX}${noteId}`;
}

export function noteIdOfDrag(dragId: string | null): string | null {
  return dragId?.startsWith(NOTE_DRAG_PREFIX) ? dragId.slice(NOTE_DRAG_PREFIX.length) : null;
}

// The one reading of an element's id and data: the naming of the announcements, the
// floating copy and the drop decision all go through it. The data decides first; the id
// alone still names the brain dump and a column.
export function dragIdentity(element: DragElement | null | undefined): DragIdentity | null {
  if (!element) return null;
  const data = element.data?.current ?? null;
  const id = String(element.id);
  if (data?.type === 'brain-dump') return { kind: 'note', item: data.item as BrainDumpItem };
  if (data?.type === 'kanban') return { kind: 'card', item: data.item as KanbanItem, column: String(data.column) };
  if (data?.type === 'brain-dump-zone' || id === BRAIN_DUMP_DROP_ID) return { kind: 'brain-dump' };
  if (typeof data?.column === 'string') return { kind: 'column', column: data.column };
  if (id.startsWith(COLUMN_DROP_PREFIX)) return { kind: 'column', column: id.slice(COLUMN_DROP_PREFIX.length) };
  return null;
}

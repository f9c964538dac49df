import type { BrainDumpItem, KanbanBoard, KanbanItem } from '../client/types';
import { columnItems } from './boardColumns';

export const BRAIN_DUMP_DROP_ID = 'brain-dump-drop';
export const COLUMN_DROP_PREFIX = 'column-';
export const BRAIN_DUMP_DRAG_PREFIX = 'bd-';

export type DragState = { type: 'brain-dump'; item: BrainDumpItem } | { type: 'kanban'; item: KanbanItem } | null;

type Data = Record<string, unknown> | null | undefined;

export interface DragElement {
  id: string | number;
  data?: { current?: Data } | null;
}

export type Destination = { kind: 'brain-dump' } | { kind: 'column'; column: string } | null;

export type DropAction =
  | { kind: 'to-kanban'; id: string; column: string }
  | { kind: 'to-brain-dump'; id: string; column: string }
  | { kind: 'move'; id: string; from: string; to: string }
  | { kind: 'reorder'; column: string; list: KanbanItem[] };

export interface DropActions {
  brainDumpToKanban: (id: string, column?: string) => unknown;
  kanbanToBrainDump: (id: string, column: string) => unknown;
  moveKanban: (id: string, from: string, to: string) => unknown;
  reorderKanban: (column: string, list: KanbanItem[]) => unknown;
}

function dataOf(element: DragElement | null | undefined): Data {
  return element?.data?.current ?? null;
}

// Anything that is neither a note nor a card leaves the floating copy as it was.
export function dragStateOnStart(previous: DragState, active: DragElement): DragState {
  const data = dataOf(active);
  if (data?.type === 'brain-dump') return { type: 'brain-dump', item: data.item as BrainDumpItem };
  if (data?.type === 'kanban') return { type: 'kanban', item: data.item as KanbanItem };
  return previous;
}

export function dropDestination(over: DragElement): Destination {
  const data = dataOf(over);
  const id = String(over.id);
  if (data?.type === 'brain-dump-zone' || id === BRAIN_DUMP_DROP_ID) return { kind: 'brain-dump' };
  if (data && typeof data.column === 'string') return { kind: 'column', column: data.column };
  if (id.startsWith(COLUMN_DROP_PREFIX)) return { kind: 'column', column: id.slice(COLUMN_DROP_PREFIX.length) };
  return null;
}

// Decides on the board as it stands at the drop, not as it was last drawn. A move to
// the other board or another column always appends; only a drop on a card of the same
// column changes places.
export function decideDrop(active: DragElement, over: DragElement | null, kanban: KanbanBoard): DropAction | null {
  if (!over) return null;
  const data = dataOf(active);
  if (!data) return null;
  const destination = dropDestination(over);
  if (!destination) return null;

  if (data.type === 'brain-dump') {
    if (destination.kind !== 'column') return null;
    const item = data.item as BrainDumpItem;
    return { kind: 'to-kanban', id: item.id, column: destination.column };
  }
  if (data.type !== 'kanban') return null;

  const item = data.item as KanbanItem;
  const from = String(data.column);
  if (destination.kind === 'brain-dump') return { kind: 'to-brain-dump', id: item.id, column: from };
  if (destination.column !== from) return { kind: 'move', id: item.id, from, to: destination.column };

  const list = columnItems(kanban, from);
  const fromIndex = list.findIndex((card) => card.id === String(active.id));
  const toIndex = list.findIndex((card) => card.id === String(over.id));
  if (fromIndex < 0 || toIndex < 0 || fromIndex === toIndex) return null;
  const reordered = list.slice();
  const [moved] = reordered.splice(fromIndex, 1);
  reordered.splice(toIndex, 0, moved);
  return { kind: 'reorder', column: from, list: reordered };
}

interface DropEvent {
  over: DragElement | null;
  collisions: { data?: { droppableContainer?: DragElement } | null }[] | null;
}

// The drag context names its `over` target one drawing after the collisions it comes
// from, so a release soon after the last move would still see the target of the move
// before. The first collision is the target where the card was let go.
export function dropTarget(event: DropEvent): DragElement | null {
  if (!event.collisions) return event.over;
  return event.collisions[0]?.data?.droppableContainer ?? null;
}

export function runDrop(action: DropAction, actions: DropActions): void {
  switch (action.kind) {
    case 'to-kanban':
      void actions.brainDumpToKanban(action.id, action.column);
      return;
    case 'to-brain-dump':
      void actions.kanbanToBrainDump(action.id, action.column);
      return;
    case 'move':
      void actions.moveKanban(action.id, action.from, action.to);
      return;
    case 'reorder':
      actions.reorderKanban(action.column, action.list);
  }
}

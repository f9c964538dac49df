import type { BrainDumpItem, KanbanBoard, KanbanItem } from '../client/types';
import { columnItems } from './boardColumns';
import { dragIdentity, type DragElement } from './dragIdentity';

export type { DragElement } from './dragIdentity';

export type DragState = { type: 'brain-dump'; item: BrainDumpItem } | { type: 'kanban'; item: KanbanItem } | null;

export type Destination = { kind: 'brain-dump' } | { kind: 'column'; column: string } | null;

export type DropAction =
  | { kind: 'to-kanban'; id: string; column: string }
  | { kind: 'to-brain-dump'; id: string; column: string }
  | { kind: 'move'; id: string; from: string; to: string }
  | { kind: 'reorder'; column: string; list: KanbanItem[] };

// The moves resolve with whether the item got there.
export interface DropActions {
  brainDumpToKanban: (id: string, column?: string) => Promise<boolean>;
  kanbanToBrainDump: (id: string, column: string) => Promise<boolean>;
  moveKanban: (id: string, from: string, to: string) => Promise<boolean>;
  reorderKanban: (column: string, list: KanbanItem[]) => unknown;
}

// Anything that is neither a note nor a card leaves the floating copy as it was.
export function dragStateOnStart(previous: DragState, active: DragElement): DragState {
  const dragged = dragIdentity(active);
  if (dragged?.kind === 'note') return { type: 'brain-dump', item: dragged.item };
  if (dragged?.kind === 'card') return { type: 'kanban', item: dragged.item };
  return previous;
}

export function dropDestination(over: DragElement): Destination {
  const target = dragIdentity(over);
  if (target?.kind === 'brain-dump') return { kind: 'brain-dump' };
  if (target?.kind === 'card' || target?.kind === 'column') return { kind: 'column', column: target.column };
  return null;
}

// Decides on the board as it stands at the drop, not as it was last drawn. A move to
// the other board or another column always appends; only a drop on a card of the same
// column changes places.
export function decideDrop(active: DragElement, over: DragElement | null, kanban: KanbanBoard): DropAction | null {
  if (!over) return null;
  const dragged = dragIdentity(active);
  const destination = dropDestination(over);
  if (!dragged || !destination) return null;

  if (dragged.kind === 'note') {
    if (destination.kind !== 'column') return null;
    return { kind: 'to-kanban', id: dragged.item.id, column: destination.column };
  }
  if (dragged.kind !== 'card') return null;

  const from = dragged.column;
  if (destination.kind === 'brain-dump') return { kind: 'to-brain-dump', id: dragged.item.id, column: from };
  if (destination.column !== from) return { kind: 'move', id: dragged.item.id, from, to: destination.column };

  const list = columnItems(kanban, from);
  const fromIndex = list.findIndex((card) => card.id === String(active.id));
  const toIndex = list.findIndex((card) => card.id === String(over.id));
  if (fromIndex < 0 || toIndex < 0 || fromIndex === toIndex) return null;
  const reordered = list.slice();
  const [moved] = reordered.splice(fromIndex, 1);
  reordered.splice(toIndex, 0, moved);
  return { kind: 'reorder', column: from, list: reordered };
}

// Resolves with whether the item reached its place; a reordering shows at once.
export function runDrop(action: DropAction, actions: DropActions): Promise<boolean> {
  switch (action.kind) {
    case 'to-kanban':
      return actions.brainDumpToKanban(action.id, action.column);
    case 'to-brain-dump':
      return actions.kanbanToBrainDump(action.id, action.column);
    case 'move':
      return actions.moveKanban(action.id, action.from, action.to);
    case 'reorder':
      actions.reorderKanban(action.column, action.list);
      return Promise.resolve(true);
  }
}

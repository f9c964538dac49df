import {
  closestCorners,
  pointerWithin,
  type Announcements,
  type CollisionDetection,
  type ScreenReaderInstructions,
} from '@dnd-kit/core';
import type { BrainDumpItem, KanbanItem } from '../client/types';
import { KANBAN_COLUMNS } from './boardColumns';
import { BRAIN_DUMP_DROP_ID, COLUMN_DROP_PREFIX } from './dragRouting';

interface Named {
  id: string | number;
  data?: { current?: Record<string, unknown> | null } | null;
}

// Dragging is by pointer only; Escape is the one key that acts (it cancels).
export const DRAG_INSTRUCTIONS: ScreenReaderInstructions = {
  draggable: '마우스로 끌어서 옮길 수 있습니다. 끄는 동안 Esc 키를 누르면 취소됩니다.',
};

// What a screen reader hears while something is dragged: the item by its text and the
// place it is over by its name, never the internal ids.
export function dragAnnouncements(nameOf: (element: Named) => string): Announcements {
  return {
    onDragStart: ({ active }) => `${nameOf(active)}, 끌기 시작.`,
    onDragOver: ({ active, over }) => (over ? `${nameOf(active)}, ${nameOf(over)} 위.` : `${nameOf(active)}, 놓을 곳 밖.`),
    onDragEnd: ({ active, over }) =>
      over ? `${nameOf(active)}, ${nameOf(over)}에 놓음.` : `${nameOf(active)}, 놓을 곳 밖에서 끌기 끝.`,
    onDragCancel: ({ active }) => `${nameOf(active)}, 끌기 취소.`,
  };
}

const quoted = (text: string) => `"${text}"`;

function columnName(key: string): string {
  const column = KANBAN_COLUMNS.find((c) => c.key === key);
  return `${column ? column.label : key} 열`;
}

// Board elements: notes and cards by their text, columns by their label, and the brain
// dump card by its title.
export function boardElementName(element: Named): string {
  const data = element.data?.current ?? null;
  const id = String(element.id);
  if (data?.type === 'brain-dump') return `아이디어 ${quoted((data.item as BrainDumpItem).text)}`;
  if (data?.type === 'kanban') return `카드 ${quoted((data.item as KanbanItem).text)}`;
  if (data?.type === 'brain-dump-zone' || id === BRAIN_DUMP_DROP_ID) return '브레인덤프';
  if (typeof data?.column === 'string') return columnName(data.column);
  if (id.startsWith(COLUMN_DROP_PREFIX)) return columnName(id.slice(COLUMN_DROP_PREFIX.length));
  return '항목';
}

export const boardAnnouncements = dragAnnouncements(boardElementName);

const BACKLOG_LIST_ID = `${COLUMN_DROP_PREFIX}backlog`;

// While the pointer is over the open backlog slide-out, only the backlog (its list and
// its cards) can take the drop, even when it is empty; cards of the columns hidden under
// the slide-out would otherwise win on their corners. Elsewhere, closest corners over
// every target.
export function boardCollision(backlogOpen: () => boolean): CollisionDetection {
  return (args) => {
    const list = args.droppableContainers.find((container) => container.id === BACKLOG_LIST_ID);
    if (backlogOpen() && list && pointerWithin({ ...args, droppableContainers: [list] }).length > 0) {
      const inBacklog = args.droppableContainers.filter(
        (container) => container.id === BACKLOG_LIST_ID || container.data.current?.column === 'backlog',
      );
      return closestCorners({ ...args, droppableContainers: inBacklog });
    }
    return closestCorners(args);
  };
}

// The priority list's rows, named by their text.
export function priorityAnnouncements(rows: { id: string; text: string }[]): Announcements {
  return dragAnnouncements((element) => {
    const text = rows.find((row) => row.id === String(element.id))?.text ?? '';
    return text === '' ? '빈 우선순위' : `우선순위 ${quoted(text)}`;
  });
}

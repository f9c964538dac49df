import { closestCorners, pointerWithin, type ClientRect, type CollisionDetection, type DroppableContainer } from '@dnd-kit/core';
import type { BrainDumpItem, KanbanItem } from '../client/types';
import { dragAnnouncements, quoted, type Named } from '../shared/dragAnnouncements';
import { KANBAN_COLUMNS } from './boardColumns';
import { BRAIN_DUMP_DROP_ID, COLUMN_DROP_PREFIX } from './dragRouting';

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

const DROP_CLIP_ATTRIBUTE = 'data-drop-clip';

// Spread on a scroll area whose edges hide the drop targets beyond them.
export const dropClip = { [DROP_CLIP_ATTRIBUTE]: '' };

type Clips = Map<Element, ClientRect | null>;

// The visible box of a scroll area, or null when it has no layout and so clips nothing.
function clipBox(area: Element, clips: Clips): ClientRect | null {
  if (!clips.has(area)) {
    const box = area.getBoundingClientRect();
    clips.set(area, box.width > 0 && box.height > 0 ? box : null);
  }
  return clips.get(area) ?? null;
}

function inView(container: DroppableContainer, rect: ClientRect, clips: Clips): boolean {
  const area = container.node.current?.parentElement?.closest(`[${DROP_CLIP_ATTRIBUTE}]`);
  const box = area ? clipBox(area, clips) : null;
  if (!box) return true;
  return rect.bottom > box.top && rect.top < box.bottom && rect.right > box.left && rect.left < box.right;
}

// A list that draws only its visible rows still lays out a few beyond its edges, hidden
// by its scrolling; below a column those rows lie under the next column's first cards and
// would win there on their corners. Only targets the user can see take part.
//
// The platform's rectangles follow the scrolling of every scroll area around their
// element, reading each area's offsets again on every read of an edge; scoring reads
// each edge several times. The visible targets' rectangles are read once here.
function visibleTargets(args: Parameters<CollisionDetection>[0]): Parameters<CollisionDetection>[0] {
  const clips: Clips = new Map();
  const rects = new Map<DroppableContainer['id'], ClientRect>();
  const droppableContainers = args.droppableContainers.filter((container) => {
    const measured = args.droppableRects.get(container.id);
    if (measured === undefined) return false;
    const { top, left, width, height } = measured;
    const rect = { top, left, width, height, right: left + width, bottom: top + height };
    if (!inView(container, rect, clips)) return false;
    rects.set(container.id, rect);
    return true;
  });
  return { ...args, droppableContainers, droppableRects: rects };
}

// While the pointer is over the open backlog slide-out, only the backlog (its list and
// its cards) can take the drop, even when it is empty; cards of the columns hidden under
// the slide-out would otherwise win on their corners. Elsewhere, closest corners over
// every visible target.
export function boardCollision(backlogOpen: () => boolean): CollisionDetection {
  return (allArgs) => {
    const args = visibleTargets(allArgs);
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

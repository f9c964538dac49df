import {
  closestCorners,
  PointerSensor,
  type AutoScrollOptions,
  type ClientRect,
  type CollisionDetection,
  type DroppableContainer,
  type PointerSensorProps,
} from '@dnd-kit/core';
import type { Coordinates } from '@dnd-kit/utilities';
import { flushSync } from 'react-dom';
import { COLUMN_DROP_PREFIX, dragIdentity, type DragElement } from './dragIdentity';
import { elementBeneathCopy } from './wheelBeneathCopy';

// Where a board drop lands: which targets may take it, which of them wins, that the
// target is the one under the pointer when it lets go, and which lists scroll by
// themselves on the way.

const BACKLOG = 'backlog';
const BACKLOG_LIST_ID = `${COLUMN_DROP_PREFIX}${BACKLOG}`;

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

type Args = Parameters<CollisionDetection>[0];

// A list that draws only its visible rows still lays out a few beyond its edges, hidden
// by its scrolling; below a column those rows lie under the next column's first cards and
// would win there on their corners. Only targets the user can see take part.
//
// The platform's rectangles follow the scrolling of every scroll area around their
// element, reading each area's offsets again on every read of an edge; scoring reads
// each edge several times. The visible targets' rectangles are read once here.
function visibleTargets(args: Args): Args {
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

const holds = (box: ClientRect, { x, y }: Coordinates) => x >= box.left && x <= box.right && y >= box.top && y <= box.bottom;

// The column (or the backlog's list, or the brain dump) under the pointer, with every
// target that belongs to it. The open slide-out lies over the columns, so its list comes
// first; while it is closed its list lies beyond the window's edge and is no place to
// drop on.
function areaUnderPointer(args: Args, backlogOpen: boolean): DroppableContainer[] | null {
  const pointer = args.pointerCoordinates;
  if (!pointer) return null;
  const areas = args.droppableContainers
    .filter((container) => {
      const target = dragIdentity(container);
      if (target?.kind !== 'column' && target?.kind !== 'brain-dump') return false;
      if (container.id === BACKLOG_LIST_ID && !backlogOpen) return false;
      const box = args.droppableRects.get(container.id);
      return box !== undefined && holds(box, pointer);
    })
    .sort((a, b) => Number(b.id === BACKLOG_LIST_ID) - Number(a.id === BACKLOG_LIST_ID));
  const area = dragIdentity(areas[0]);
  if (!area) return null;
  if (area.kind === 'brain-dump') return [areas[0]];
  if (area.kind !== 'column') return null;
  return args.droppableContainers.filter((container) => {
    const target = dragIdentity(container);
    return (target?.kind === 'card' || target?.kind === 'column') && target.column === area.column;
  });
}

// A drop lands in the column under the pointer (the backlog's list while the slide-out
// is open over the columns, the brain dump): closest corners choose only among that
// column and its visible cards. The floating copy is taller than the gap between two
// columns, so near a column's edge the corners alone would pick a card of the next one.
// Elsewhere (between the columns, beside the boards), closest corners over every visible
// target.
export function boardCollision(backlogOpen: () => boolean): CollisionDetection {
  return (allArgs) => {
    const args = visibleTargets(allArgs);
    const inArea = areaUnderPointer(args, backlogOpen());
    return closestCorners(inArea ? { ...args, droppableContainers: inArea } : args);
  };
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

// Where the pointer of the board drag under way is, in window coordinates.
let dragPointer: Coordinates | null = null;

// The drag context draws each pointer move later, in a task of its own, and the drop reads
// what was last drawn. A release that comes before that task (a busy frame on a long
// board) would drop the card where it was one or more moves earlier: in its own column
// instead of the column under the pointer. So the release first draws the last move at
// once, and the drop is decided where the pointer let go. The sensor also keeps where the
// pointer is for the auto-scroll.
export class SettledPointerSensor extends PointerSensor {
  constructor(props: PointerSensorProps) {
    let last: Coordinates | null = null;
    super({
      ...props,
      onStart: (coordinates) => {
        dragPointer = coordinates;
        props.onStart(coordinates);
      },
      onMove: (coordinates) => {
        last = coordinates;
        dragPointer = coordinates;
        props.onMove(coordinates);
      },
      onEnd: () => {
        const settled = last;
        if (settled) flushSync(() => props.onMove(settled));
        dragPointer = null;
        props.onEnd();
      },
      onCancel: () => {
        dragPointer = null;
        props.onCancel();
      },
    });
  }
}

// Only a scroll area that the pointer is over scrolls by itself: the platform scrolls any
// list around the chosen target while the pointer lies beyond that list's edge, however
// far away, so a list the pointer has left (or never entered) would run on under it.
// `stack` is every element under the pointer, topmost first; the floating copy is always
// among them and is looked through.
export function scrollsUnderPointer(area: Element, stack: Element[], copy: Element | null): boolean {
  const beneath = elementBeneathCopy(stack, copy);
  return beneath !== null && area.contains(beneath);
}

// How close to a scroll area's edge, as a share of its height, the pointer must come for
// the area to scroll by itself: 44 px of a board 875 px high, 14 px of a full card list.
// At a fifth, the platform's own share, a column whose visible part lies at the board's
// lower edge (Review on a long board at 1000 px) lies wholly inside the board's band: a
// card carried to it scrolls the board by itself under the still pointer and lands in
// the column that comes up in its place.
export const AUTO_SCROLL_EDGE = 0.05;

export const boardAutoScroll: AutoScrollOptions = {
  threshold: { x: AUTO_SCROLL_EDGE, y: AUTO_SCROLL_EDGE },
  canScroll: (area) => {
    if (!dragPointer) return false;
    // Without layout (the test environment) there is nothing under the pointer.
    const stack = document.elementsFromPoint?.(dragPointer.x, dragPointer.y) ?? [];
    return scrollsUnderPointer(area, stack, document.querySelector('[data-floating-copy]'));
  },
};

import {
  defaultRangeExtractor,
  measureElement as measureWithLayout,
  observeElementRect,
  useVirtualizer,
  type Range,
  type Virtualizer,
} from '@tanstack/react-virtual';
import { useCallback, useEffect, useLayoutEffect, useRef, useState, type ReactNode, type RefObject } from 'react';
import { useAfterFirstFrame } from '../shared/useAfterFirstFrame';

// Rows drawn beyond each edge of the scroll area, so a short scroll or the auto-scroll of
// a drag shows rows that are already laid out.
const OVERSCAN = 6;
// Until the list's first frame is on screen only these rows are drawn beyond each edge,
// enough for rows that measure smaller than their estimate: at start every list fills
// at once, and rows out of view would only hold that frame back.
const FIRST_FRAME_OVERSCAN = 2;

// Without layout (the test environment) the scroll area reports no height and rows
// measure nothing; the list then assumes a scroll area of this height and rows of their
// estimated size, so a bounded window of rows is still drawn.
const FALLBACK_VIEWPORT = { width: 320, height: 600 };

type Scroller = Virtualizer<HTMLElement, Element>;

function observeRectOrFallback(instance: Scroller, cb: (rect: { width: number; height: number }) => void) {
  return observeElementRect(instance, (rect) => cb(rect.height > 0 ? rect : FALLBACK_VIEWPORT));
}

// One element that both scrolls the rows and is a drop target: the scroll ref for the
// rows, and a ref setter that feeds both.
export function useScrollingDropTarget(setDropNode: (node: HTMLElement | null) => void) {
  const scrollRef = useRef<HTMLElement | null>(null);
  const setRef = useCallback(
    (node: HTMLElement | null) => {
      scrollRef.current = node;
      setDropNode(node);
    },
    [setDropNode],
  );
  return { scrollRef, setRef };
}

export interface VirtualRowsProps<T> {
  items: T[];
  rowKey: (item: T) => string;
  // Height of one row with the space below it, before it is measured.
  estimateSize: number;
  // The element that scrolls the rows (the rows' own box or an ancestor).
  scrollRef: RefObject<HTMLElement | null>;
  // `inView`: the row lies at least partly inside the scroll area, not only among the rows
  // drawn beyond its edges.
  renderRow: (item: T, index: number, inView: boolean) => ReactNode;
  // A row that stays drawn even when scrolled away (the card being dragged).
  keepKey?: string | null;
}

// Draws only the rows inside the scroll area (plus a few), in a box as tall as the whole
// list so the scroll bar and scroll range are those of every row.
export function VirtualRows<T>({ items, rowKey, estimateSize, scrollRef, renderRow, keepKey }: VirtualRowsProps<T>) {
  const listRef = useRef<HTMLDivElement>(null);
  const [scrollMargin, setScrollMargin] = useState(0);
  const keepIndex = keepKey == null ? -1 : items.findIndex((item) => rowKey(item) === keepKey);

  const rangeExtractor = useCallback(
    (range: Range) => {
      const drawn = defaultRangeExtractor(range);
      if (keepIndex < 0 || drawn.includes(keepIndex)) return drawn;
      return [...drawn, keepIndex].sort((a, b) => a - b);
    },
    [keepIndex],
  );

  const overscan = useAfterFirstFrame() ? OVERSCAN : FIRST_FRAME_OVERSCAN;

  const virtualizer = useVirtualizer<HTMLElement, Element>({
    count: items.length,
    getScrollElement: () => scrollRef.current,
    estimateSize: () => estimateSize,
    getItemKey: (index) => rowKey(items[index]),
    overscan,
    scrollMargin,
    initialRect: FALLBACK_VIEWPORT,
    observeElementRect: observeRectOrFallback,
    measureElement: (element, entry, instance) => measureWithLayout(element, entry, instance) || estimateSize,
    rangeExtractor,
  });

  // The scroll area is usually an ancestor, whose ref is set only after this list's own
  // layout effects have run at mount: one more drawing lets the virtualiser find it and
  // follow its scrolling at once, even when nothing else draws the list again.
  const [, setMounted] = useState(false);
  useEffect(() => setMounted(true), []);

  // Where the rows start inside the scroll area: what lies above them (headers, padding)
  // is part of the scroll range too.
  const empty = items.length === 0;
  useLayoutEffect(() => {
    const list = listRef.current;
    const scroller = scrollRef.current;
    if (!list || !scroller) return;
    const offset = list.getBoundingClientRect().top - scroller.getBoundingClientRect().top + scroller.scrollTop;
    setScrollMargin(Math.max(0, Math.round(offset)));
  }, [scrollRef, empty]);

  const rows = virtualizer.getVirtualItems();
  const seen = virtualizer.range;
  const inView = (index: number) => seen === null || (index >= seen.startIndex && index <= seen.endIndex);

  return (
    <div ref={listRef} data-virtual-rows="" style={{ position: 'relative', height: virtualizer.getTotalSize() }}>
      {rows.map((row) => (
        <div
          key={row.key}
          data-index={row.index}
          ref={virtualizer.measureElement}
          style={{
            position: 'absolute',
            top: 0,
            left: 0,
            width: '100%',
            display: 'flow-root',
            transform: `translateY(${row.start - scrollMargin}px)`,
          }}
        >
          {renderRow(items[row.index], row.index, inView(row.index))}
        </div>
      ))}
    </div>
  );
}

import { Clock } from 'lucide-react';
import { useCallback, useLayoutEffect, useRef, useState, type CSSProperties, type MouseEvent as ReactMouseEvent, type PointerEvent as ReactPointerEvent } from 'react';
import type { TimeBlock } from '../client/types';
import { makeId } from '../shared/makeId';
import { useClock } from '../shared/useClock';
import { useContextMenuStore } from '../shared/useContextMenuStore';
import { useIsEditable } from '../shared/useIsEditable';
import { usePointerDrag } from '../shared/usePointerDrag';
import { useSettingsStore } from '../shared/useSettingsStore';
import { useTheme } from '../shared/useTheme';
import { CATEGORIES, categoryOf } from './categories';
import { NowLine } from './NowLine';
import { SLOT_COUNT, SLOT_HOURS, slotLabel } from './slots';
import {
  SLOT_HEIGHT,
  blockBackground,
  blockHeight,
  blockTop,
  doubleClickRange,
  resizedEnd,
  scrollOffsetForHour,
  showsTimes,
  slotAt,
  sweptRange,
} from './timeBoxGeometry';
import { TimeBlockEditor } from './TimeBlockEditor';
import { DayLoaded } from './DayLoadFailure';
import { useDayStore } from './useDayStore';

const SLOTS = Array.from({ length: SLOT_COUNT }, (_, k) => k);

interface DragRange {
  startSlot: number;
  currentSlot: number;
}

interface Resize {
  blockId: string;
  startSlot: number;
  currentEnd: number;
}

function openNewBlock(range: { startSlot: number; endSlot: number }): void {
  useDayStore.getState().setEditBlock({
    id: makeId(),
    ...range,
    title: '',
    category: useSettingsStore.getState().defaultCategory,
    isNew: true,
  });
}

function hourLabel(k: number): string {
  return k % 2 === 0 ? `${String(SLOT_HOURS[k / 2]).padStart(2, '0')}:00` : '';
}

// What a block takes from its place and its category; the rest of its look is the
// stylesheet's, where the category colour arrives as a custom property.
function blockStyle(top: number, height: number, color: string, background: string): CSSProperties {
  return { top, height, background, '--category-color': color } as CSSProperties;
}

export function TimeBox() {
  const timeBlocks = useDayStore((s) => s.timeBlocks);
  const editable = useIsEditable();
  const loadFailed = useDayStore((s) => s.loadFailure !== null);
  const { getNow } = useClock();
  const { isDark } = useTheme();
  const card = useRef<HTMLDivElement>(null);
  const layer = useRef<HTMLDivElement>(null);
  const scrolled = useRef(false);
  const [dragRange, setDragRange] = useState<DragRange | null>(null);
  const [moved, setMoved] = useState(false);
  const [resize, setResize] = useState<Resize | null>(null);
  const startDrag = usePointerDrag();
  // A release over the block makes the browser send a click to it right after the
  // release; that click ends the resize and must not open the editor.
  const resizeJustEnded = useRef(false);

  // The layer moves with the card's scrolling, so the slot is measured against its
  // current top edge.
  const slotUnderPointer = useCallback((clientY: number) => {
    if (!layer.current) return 0;
    return slotAt(clientY, layer.current.getBoundingClientRect().top);
  }, []);

  useLayoutEffect(() => {
    if (!editable || !card.current || scrolled.current) return;
    const offset = scrollOffsetForHour(getNow().getHours());
    if (offset === null) return;
    card.current.scrollTop = offset;
    scrolled.current = true;
  }, [editable, getNow, loadFailed]);

  const startSweep = (event: ReactPointerEvent, slot: number) => {
    if (!editable || event.button !== 0) return;
    let hasMoved = false;
    setDragRange({ startSlot: slot, currentSlot: slot });
    setMoved(false);
    const clear = () => {
      setDragRange(null);
      setMoved(false);
    };
    startDrag(event, {
      move: (e) => {
        hasMoved = true;
        setMoved(true);
        setDragRange({ startSlot: slot, currentSlot: slotUnderPointer(e.clientY) });
      },
      end: (e) => {
        if (hasMoved) openNewBlock(sweptRange(slot, slotUnderPointer(e.clientY)));
        clear();
      },
      cancel: clear,
    });
  };

  const startResize = (event: ReactPointerEvent, block: TimeBlock) => {
    event.stopPropagation();
    if (event.button !== 0) return;
    const listAtStart = useDayStore.getState().timeBlocks;
    let currentEnd = block.endSlot;
    setResize({ blockId: block.id, startSlot: block.startSlot, currentEnd });
    startDrag(event, {
      move: (e) => {
        currentEnd = resizedEnd(block.startSlot, slotUnderPointer(e.clientY));
        setResize({ blockId: block.id, startSlot: block.startSlot, currentEnd });
      },
      end: () => {
        setResize(null);
        resizeJustEnded.current = true;
        setTimeout(() => {
          resizeJustEnded.current = false;
        }, 0);
        const original = listAtStart.find((b) => b.id === block.id);
        if (original && currentEnd !== original.endSlot) {
          void useDayStore.getState().saveTimeBlock({ ...original, endSlot: currentEnd });
        }
      },
      cancel: () => setResize(null),
    });
  };

  const showBlockMenu = (event: ReactMouseEvent, block: TimeBlock) => {
    if (!editable) return;
    event.preventDefault();
    const store = useDayStore.getState();
    useContextMenuStore.getState().show(event.clientX, event.clientY, [
      { label: '복제', onClick: () => void store.saveTimeBlock({ ...block, id: makeId() }) },
      { label: '수정', onClick: () => store.setEditBlock({ ...block }) },
      { label: '삭제', danger: true, onClick: () => void store.deleteTimeBlock(block.id) },
    ]);
  };

  const busy = dragRange !== null || resize !== null;

  return (
    <div className="time-box">
      <div className="section-title time-box-title">
        <span className="time-box-title-text">
          <Clock size={12} className="time-box-clock" />
          Time box
        </span>
        <span className="time-box-legend">
          {CATEGORIES.map((category) => (
            <span key={category.id} className="time-box-legend-entry">
              <span className="time-box-legend-swatch" style={{ background: category.color }} />
              {category.label}
            </span>
          ))}
        </span>
      </div>
      <DayLoaded framed>
        <>
          <div ref={card} className={busy ? 'section-card time-box-card dragging' : 'section-card time-box-card'} data-time-box="">
            <div ref={layer} className="time-box-layer">
              {SLOTS.map((k) => (
                <div
                  key={k}
                  data-slot={k}
                  className={k % 2 === 0 ? 'time-slot hour-start' : 'time-slot'}
                  onPointerDown={(event) => startSweep(event, k)}
                  onDoubleClick={() => {
                    if (editable) openNewBlock(doubleClickRange(k));
                  }}
                >
                  <span className="time-slot-label">{hourLabel(k)}</span>
                  <span className="time-slot-fill" />
                </div>
              ))}
              {dragRange && moved && (
                <div
                  className="time-box-sweep"
                  data-drag-range=""
                  style={{
                    top: Math.min(dragRange.startSlot, dragRange.currentSlot) * SLOT_HEIGHT,
                    height: (Math.abs(dragRange.currentSlot - dragRange.startSlot) + 1) * SLOT_HEIGHT,
                  }}
                />
              )}
              {timeBlocks.map((block) => {
                const category = categoryOf(block.category);
                const end = resize?.blockId === block.id ? resize.currentEnd : block.endSlot;
                const height = blockHeight(block.startSlot, end);
                return (
                  <div
                    key={block.id}
                    className={editable ? 'time-block editable' : 'time-block'}
                    data-block-id={block.id}
                    style={blockStyle(blockTop(block.startSlot), height, category.color, blockBackground(category.color, isDark))}
                    onClick={() => {
                      if (resizeJustEnded.current) return;
                      if (editable && resize === null) useDayStore.getState().setEditBlock({ ...block });
                    }}
                    onContextMenu={(event) => showBlockMenu(event, block)}
                  >
                    <div className="time-block-title">{block.title}</div>
                    {showsTimes(height) && (
                      <div className="time-block-times">
                        {slotLabel(block.startSlot)} – {slotLabel(end)}
                      </div>
                    )}
                    {editable && (
                      <div
                        className="time-block-handle"
                        data-resize-handle=""
                        onPointerDown={(event) => startResize(event, block)}
                        onClick={(event) => event.stopPropagation()}
                      >
                        <span className="time-block-handle-bar" />
                      </div>
                    )}
                  </div>
                );
              })}
              {editable && <NowLine getNow={getNow} />}
            </div>
          </div>
          {editable && <div className="time-box-hint">드래그로 생성 · 더블클릭으로 추가 · 하단 드래그로 리사이즈</div>}
        </>
      </DayLoaded>
      <TimeBlockEditor />
    </div>
  );
}

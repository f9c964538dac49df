import { useLayoutEffect, useRef, useState, type CSSProperties } from 'react';
import type { DayStats } from '../client/types';
import { barColor, barHeight, dayLabelStep, monthDay, rateLabel } from './summary';

const COLUMN_GAP = 4;

// One line each, never wrapped; a label wider than its column spills over the gaps
// equally on both sides, and the step below keeps labels from meeting.
const labelStyle: CSSProperties = {
  fontSize: 'var(--text-xs)',
  color: 'var(--text-tertiary)',
  lineHeight: '16px',
  whiteSpace: 'nowrap',
};

// The row's width, followed as the card narrows or widens.
function useWidth(): [React.RefObject<HTMLDivElement | null>, number] {
  const ref = useRef<HTMLDivElement>(null);
  const [width, setWidth] = useState(0);
  useLayoutEffect(() => {
    const element = ref.current;
    if (!element || typeof ResizeObserver === 'undefined') return;
    setWidth(element.getBoundingClientRect().width);
    const observer = new ResizeObserver((entries) => setWidth(entries[entries.length - 1].contentRect.width));
    observer.observe(element);
    return () => observer.disconnect();
  }, []);
  return [ref, width];
}

export function DailyRateChart({ records }: { records: readonly DayStats[] }) {
  const [row, width] = useWidth();
  const step = dayLabelStep(width, records.length, COLUMN_GAP);
  return (
    <div style={{ minWidth: 0 }}>
      <div className="section-title">일별 달성률</div>
      <div className="section-card">
        {/* At least 160 px, and as tall as a full bar with its two labels, so the top
            label of a 100% day stays inside the card. */}
        <div ref={row} style={{ display: 'flex', alignItems: 'flex-end', gap: COLUMN_GAP, minHeight: 160 }}>
          {records.map((record, index) => {
            const labelled = index % step === 0;
            const label = { ...labelStyle, visibility: labelled ? 'visible' : 'hidden' } as const;
            return (
              <div
                key={record.date}
                data-day-column={record.date}
                title={`${monthDay(record.date)} ${rateLabel(record)}`}
                style={{
                  flex: '1 1 0',
                  minWidth: 0,
                  display: 'flex',
                  flexDirection: 'column',
                  alignItems: 'center',
                  gap: 'var(--space-1)',
                }}
              >
                <span data-rate-label="" style={label}>
                  {rateLabel(record)}
                </span>
                <div
                  data-bar=""
                  style={{
                    width: '100%',
                    maxWidth: 40,
                    height: barHeight(record),
                    background: barColor(record),
                    borderRadius: 'var(--radius-sm)',
                    opacity: 0.7,
                  }}
                />
                <span data-date-label="" style={label}>
                  {monthDay(record.date)}
                </span>
              </div>
            );
          })}
        </div>
      </div>
    </div>
  );
}

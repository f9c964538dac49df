import { useLayoutEffect, useRef, useState, type CSSProperties } from 'react';
import type { DayStats } from '../client/types';
import { barColor, barHeight, dayLabelStep, monthDay, rateLabel, rateLabelLine } from './summary';

const COLUMN_GAP = 4;
const LABEL_LINE_HEIGHT = 16;

// One line each, never wrapped; a label wider than its column spills over the gaps
// equally on both sides. The step below keeps the dates from meeting by showing every
// n-th one, and the rates, every one of them shown, by spreading them over n lines.
const labelStyle: CSSProperties = {
  fontSize: 'var(--text-xs)',
  color: 'var(--text-tertiary)',
  lineHeight: `${LABEL_LINE_HEIGHT}px`,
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

// Where the dates thin out, the rates leave their bars for a band of lines across the top
// of the chart, the same for every column, so that lines hold their labels apart whatever
// the heights of the bars beneath.
export function DailyRateChart({ records }: { records: readonly DayStats[] }) {
  const [row, width] = useWidth();
  const step = dayLabelStep(width, records.length, COLUMN_GAP);
  const banded = step > 1;
  return (
    <div style={{ minWidth: 0 }}>
      <div className="section-title">일별 달성률</div>
      <div className="section-card">
        {/* At least 160 px, and as tall as a full bar with its two labels, so the top
            label of a 100% day stays inside the card. */}
        <div
          ref={row}
          style={{ display: 'flex', alignItems: banded ? 'stretch' : 'flex-end', gap: COLUMN_GAP, minHeight: 160 }}
        >
          {records.map((record, index) => {
            const date = { ...labelStyle, visibility: index % step === 0 ? 'visible' : 'hidden' } as const;
            const rate = (
              <span
                data-rate-label=""
                style={banded ? { ...labelStyle, marginTop: rateLabelLine(index, step) * LABEL_LINE_HEIGHT } : labelStyle}
              >
                {rateLabel(record)}
              </span>
            );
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
                {banded ? (
                  <div
                    style={{
                      height: step * LABEL_LINE_HEIGHT,
                      flex: '1 0 auto',
                      display: 'flex',
                      flexDirection: 'column',
                      alignItems: 'center',
                    }}
                  >
                    {rate}
                  </div>
                ) : (
                  rate
                )}
                <div
                  data-bar=""
                  style={{
                    width: '100%',
                    maxWidth: 40,
                    height: barHeight(record),
                    flexShrink: 0,
                    background: barColor(record),
                    borderRadius: 'var(--radius-sm)',
                    opacity: 0.7,
                  }}
                />
                <span data-date-label="" style={date}>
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

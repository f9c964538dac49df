import type { DayStats } from '../client/types';
import { barColor, barHeight, monthDay, rateLabel } from './summary';

const smallTertiary = { fontSize: 'var(--text-xs)', color: 'var(--text-tertiary)' } as const;

export function DailyRateChart({ records }: { records: readonly DayStats[] }) {
  return (
    <div>
      <div className="section-title">일별 달성률</div>
      <div className="section-card">
        <div style={{ display: 'flex', alignItems: 'flex-end', gap: 'var(--space-1)', height: 160 }}>
          {records.map((record) => (
            <div
              key={record.date}
              data-day-column={record.date}
              style={{ flex: 1, display: 'flex', flexDirection: 'column', alignItems: 'center', gap: 'var(--space-1)' }}
            >
              <span style={smallTertiary}>{rateLabel(record)}</span>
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
              <span style={smallTertiary}>{monthDay(record.date)}</span>
            </div>
          ))}
        </div>
      </div>
    </div>
  );
}

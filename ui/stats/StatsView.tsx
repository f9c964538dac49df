import { CalendarDays, Clock, Target } from 'lucide-react';
import { useEffect, useState } from 'react';
import type { DayStats } from '../client/types';
import { CategoryBreakdown } from './CategoryBreakdown';
import { DailyRateChart } from './DailyRateChart';
import { loadStats, type StatsPeriod } from './loadStats';
import { StatCard } from './StatCard';
import { summarize } from './summary';

const PERIODS: readonly { period: StatsPeriod; label: string }[] = [
  { period: 'week', label: '이번 주' },
  { period: 'month', label: '이번 달' },
];

const noticeStyle = { textAlign: 'center', color: 'var(--text-tertiary)', padding: 'var(--space-10)' } as const;

export function StatsView() {
  const [period, setPeriod] = useState<StatsPeriod>('week');
  const [records, setRecords] = useState<DayStats[]>([]);
  const [loading, setLoading] = useState(true);

  // A load overtaken by a newer one (or by leaving the tab) must not overwrite what the
  // newer one shows.
  useEffect(() => {
    let current = true;
    setLoading(true);
    void loadStats(period).then((answer) => {
      if (!current) return;
      if (answer) setRecords(answer);
      setLoading(false);
    });
    return () => {
      current = false;
    };
  }, [period]);

  const summary = summarize(records);
  const hasMinutes = summary.minuteTotal > 0;

  return (
    <div className="stats-view">
      <div style={{ display: 'flex', gap: 'var(--space-2)', marginBottom: 'var(--space-5)' }}>
        {PERIODS.map((p) => (
          <button
            key={p.period}
            type="button"
            className={p.period === period ? 'planner-btn primary' : 'planner-btn'}
            onClick={() => setPeriod(p.period)}
          >
            {p.label}
          </button>
        ))}
      </div>
      {loading ? (
        <div style={noticeStyle}>로딩 중...</div>
      ) : records.length === 0 ? (
        <div style={noticeStyle}>해당 기간에 데이터가 없습니다.</div>
      ) : (
        <>
          <div
            style={{ display: 'grid', gridTemplateColumns: 'repeat(3, minmax(0, 1fr))', gap: 'var(--space-3)', marginBottom: 'var(--space-5)' }}
          >
            <StatCard value={`${summary.averageRate}%`} label="평균 달성률" color="var(--accent)" icon={<Target size={18} />} />
            <StatCard value={String(summary.activeDays)} label="활동 일수" icon={<CalendarDays size={18} />} />
            <StatCard value={String(summary.blockTotal)} label="타임블록" icon={<Clock size={18} />} />
          </div>
          {/* Equal shares whatever the content: a month of day labels must not widen its block. */}
          <div
            style={{
              display: 'grid',
              gridTemplateColumns: hasMinutes ? 'minmax(0, 1fr) minmax(0, 1fr)' : 'minmax(0, 1fr)',
              gap: 'var(--space-4)',
            }}
          >
            <DailyRateChart records={records} />
            {hasMinutes && <CategoryBreakdown sums={summary.categorySums} total={summary.minuteTotal} />}
          </div>
        </>
      )}
    </div>
  );
}

import { ChevronLeft, ChevronRight } from 'lucide-react';
import { useState, type CSSProperties } from 'react';
import { toDateKey, todayKey } from '../shared/dates';
import { useViewStore } from '../shared/useViewStore';
import { dayKeyOf, firstOfMonth, monthGrid, monthTitle } from './calendarGrid';
import { goToday, showDay } from './showDay';

const WEEKDAYS = ['일', '월', '화', '수', '목', '금', '토'];

const arrowStyle: CSSProperties = { width: 22, height: 22, opacity: 0.6 };

function DayCell({ day, viewed, today, hasData, onClick }: { day: number; viewed: boolean; today: boolean; hasData: boolean; onClick: () => void }) {
  const [hover, setHover] = useState(false);
  let look: CSSProperties;
  if (viewed) {
    look = { background: 'var(--accent)', color: 'white', fontWeight: 'var(--weight-semibold)', border: '1.5px solid transparent' };
  } else if (today) {
    look = { background: 'transparent', color: 'var(--accent)', fontWeight: 'var(--weight-semibold)', border: '1.5px solid var(--accent)' };
  } else {
    look = { background: 'transparent', color: 'var(--text-secondary)', fontWeight: 'var(--weight-normal)', border: '1.5px solid transparent' };
  }
  if (hover && !viewed) look = { ...look, background: 'var(--bg-hover)' };
  return (
    <div
      data-day={day}
      data-viewed={viewed ? '' : undefined}
      data-today={today ? '' : undefined}
      onClick={onClick}
      onMouseEnter={() => setHover(true)}
      onMouseLeave={() => setHover(false)}
      style={{
        width: '100%',
        aspectRatio: '1',
        display: 'flex',
        alignItems: 'center',
        justifyContent: 'center',
        position: 'relative',
        fontSize: 11,
        cursor: 'pointer',
        borderRadius: 'var(--radius-md)',
        transition: 'background var(--transition-fast)',
        ...look,
      }}
    >
      {day}
      {hasData && !viewed && (
        <span
          data-dot=""
          style={{
            position: 'absolute',
            bottom: 1,
            left: '50%',
            transform: 'translateX(-50%)',
            width: 3,
            height: 3,
            borderRadius: '50%',
            background: 'var(--accent)',
            opacity: 0.6,
          }}
        />
      )}
    </div>
  );
}

export function MiniCalendar() {
  const viewDate = useViewStore((s) => s.viewDate);
  const datesWithData = useViewStore((s) => s.datesWithData);
  const { year, month, leadingBlanks, dayCount } = monthGrid(viewDate);
  const viewKey = toDateKey(viewDate);
  const today = todayKey();

  return (
    <div style={{ marginBottom: 'var(--space-3)' }}>
      <div
        style={{
          display: 'flex',
          justifyContent: 'space-between',
          alignItems: 'center',
          marginBottom: 'var(--space-1)',
          padding: '0 var(--space-1)',
        }}
      >
        <button
          type="button"
          className="sm-icon"
          aria-label="이전 달"
          style={arrowStyle}
          onClick={() => showDay(firstOfMonth(year, month, -1))}
        >
          <ChevronLeft size={14} />
        </button>
        <span
          data-month-title=""
          title="오늘로 이동"
          onClick={goToday}
          style={{
            fontSize: 'var(--text-sm)',
            fontWeight: 'var(--weight-semibold)',
            color: 'var(--text-secondary)',
            cursor: 'pointer',
            userSelect: 'none',
          }}
        >
          {monthTitle(year, month)}
        </span>
        <button
          type="button"
          className="sm-icon"
          aria-label="다음 달"
          style={arrowStyle}
          onClick={() => showDay(firstOfMonth(year, month, 1))}
        >
          <ChevronRight size={14} />
        </button>
      </div>
      <div style={{ display: 'grid', gridTemplateColumns: 'repeat(7, 1fr)', textAlign: 'center', marginBottom: 2 }}>
        {WEEKDAYS.map((label) => (
          <div
            key={label}
            style={{
              fontSize: 10,
              color: 'var(--text-tertiary)',
              fontWeight: 'var(--weight-medium)',
              lineHeight: '18px',
            }}
          >
            {label}
          </div>
        ))}
      </div>
      <div data-calendar-grid="" style={{ display: 'grid', gridTemplateColumns: 'repeat(7, 1fr)', gap: 1, textAlign: 'center' }}>
        {Array.from({ length: leadingBlanks }, (_, i) => (
          <div key={`blank-${i}`} data-blank="" />
        ))}
        {Array.from({ length: dayCount }, (_, i) => {
          const day = i + 1;
          const key = dayKeyOf(year, month, day);
          return (
            <DayCell
              key={key}
              day={day}
              viewed={key === viewKey}
              today={key === today}
              hasData={datesWithData.includes(key)}
              onClick={() => showDay(new Date(year, month, day))}
            />
          );
        })}
      </div>
    </div>
  );
}

import { ChevronLeft, ChevronRight } from 'lucide-react';
import { toDateKey, todayKey } from '../shared/dates';
import { useViewStore } from '../shared/useViewStore';
import { dayKeyOf, firstOfMonth, monthGrid, monthTitle } from './calendarGrid';
import { goToday, showDay } from './showDay';

const WEEKDAYS = ['일', '월', '화', '수', '목', '금', '토'];

function dayCellClass(viewed: boolean, today: boolean): string {
  if (viewed) return 'calendar-day viewed';
  return today ? 'calendar-day today' : 'calendar-day';
}

function DayCell({ day, viewed, today, hasData, onClick }: { day: number; viewed: boolean; today: boolean; hasData: boolean; onClick: () => void }) {
  return (
    <div
      className={dayCellClass(viewed, today)}
      data-day={day}
      data-viewed={viewed ? '' : undefined}
      data-today={today ? '' : undefined}
      onClick={onClick}
    >
      {day}
      {hasData && !viewed && <span className="calendar-day-dot" data-dot="" />}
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
    <div className="mini-calendar">
      <div className="calendar-header">
        <button
          type="button"
          className="sm-icon calendar-arrow"
          aria-label="이전 달"
          onClick={() => showDay(firstOfMonth(year, month, -1))}
        >
          <ChevronLeft size={14} />
        </button>
        <span className="calendar-title" data-month-title="" title="오늘로 이동" onClick={goToday}>
          {monthTitle(year, month)}
        </span>
        <button
          type="button"
          className="sm-icon calendar-arrow"
          aria-label="다음 달"
          onClick={() => showDay(firstOfMonth(year, month, 1))}
        >
          <ChevronRight size={14} />
        </button>
      </div>
      <div className="calendar-weekdays">
        {WEEKDAYS.map((label) => (
          <div key={label} className="calendar-weekday">
            {label}
          </div>
        ))}
      </div>
      <div className="calendar-grid" data-calendar-grid="">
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

import { importCalendar } from './dataExchange';
import type { Report } from './statusMessage';

export function CalendarImport({ report }: { report: Report }) {
  return (
    <>
      <button type="button" className="planner-btn" style={{ width: '100%' }} onClick={() => void importCalendar(report)}>
        Outlook .ics 파일에서 일정 가져오기
      </button>
      <div style={{ textAlign: 'center', fontSize: 'var(--text-xs)', color: 'var(--text-tertiary)', marginTop: 'var(--space-2)' }}>
        현재 보고 있는 날짜에 회의 일정이 추가됩니다
      </div>
    </>
  );
}

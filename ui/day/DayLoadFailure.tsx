import { toDateKey } from '../shared/dates';
import { LoadFailure } from '../shared/LoadFailure';
import { useViewStore } from '../shared/useViewStore';
import { useDayStore } from './useDayStore';

export const DAY_LOAD_FAILED = '이 날의 데이터를 불러오지 못했습니다';

// Stands for the viewed day's rows and blocks while its last load failed; "다시 시도" loads
// the day the view shows.
export function DayLoadFailure() {
  const cause = useDayStore((s) => s.loadFailure);
  const retrying = useDayStore((s) => s.pendingLoad !== null);
  if (cause === null) return null;
  return (
    <LoadFailure
      title={DAY_LOAD_FAILED}
      cause={cause}
      retrying={retrying}
      onRetry={() => void useDayStore.getState().loadDay(toDateKey(useViewStore.getState().viewDate))}
    />
  );
}

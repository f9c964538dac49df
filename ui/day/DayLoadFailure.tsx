import type { ReactNode } from 'react';
import { toDateKey } from '../shared/dates';
import { LoadGate } from '../shared/LoadFailure';
import { useViewStore } from '../shared/useViewStore';
import { useDayStore } from './useDayStore';

export const DAY_LOAD_FAILED = '이 날의 데이터를 불러오지 못했습니다';

// The viewed day's rows and blocks, or, while its last load failed, the failure in their
// place; "다시 시도" loads the day the view shows.
export function DayLoaded({ framed, children }: { framed?: boolean; children: ReactNode }) {
  const cause = useDayStore((s) => s.loadFailure);
  const retrying = useDayStore((s) => s.pendingLoad !== null);
  return (
    <LoadGate
      title={DAY_LOAD_FAILED}
      cause={cause}
      retrying={retrying}
      framed={framed}
      onRetry={() => void useDayStore.getState().loadDay(toDateKey(useViewStore.getState().viewDate))}
    >
      {children}
    </LoadGate>
  );
}

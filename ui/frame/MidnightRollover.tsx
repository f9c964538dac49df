import { useEffect } from 'react';
import { useDayStore } from '../day/useDayStore';
import { todayKey } from '../shared/dates';
import { useClock } from '../shared/useClock';
import { useViewStore } from '../shared/useViewStore';

// At the first tick on a new local date the view moves to that day, whichever date
// and tab were shown; the tab stays as it is. A component of its own, so that the
// clock's tick redraws only this and not the whole frame.
export function MidnightRollover() {
  const { onDateChange } = useClock();

  useEffect(() => {
    onDateChange(() => {
      const key = todayKey();
      useViewStore.getState().setViewDate(new Date());
      void useDayStore.getState().loadDay(key);
      void useViewStore.getState().loadDatesWithData();
    });
  }, [onDateChange]);

  return null;
}

import { useEffect } from 'react';
import { showDay } from '../day/showDay';
import { useClock } from '../shared/useClock';
import { useViewStore } from '../shared/useViewStore';

// At the first tick on a new local date the view moves to that day, whichever date
// and tab were shown; the tab stays as it is. A component of its own, so that the
// clock's tick redraws only this and not the whole frame.
export function MidnightRollover() {
  const { onDateChange } = useClock();

  useEffect(() => {
    onDateChange(() => {
      showDay(new Date());
      void useViewStore.getState().loadDatesWithData();
    });
  }, [onDateChange]);

  return null;
}

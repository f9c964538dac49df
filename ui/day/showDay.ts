import { toDateKey } from '../shared/dates';
import { useViewStore } from '../shared/useViewStore';
import { useDayStore } from './useDayStore';

// The view date and the loaded day move together: every move of the view date goes
// through here, so no caller can show a date without loading it.
export function showDay(date: Date): void {
  useViewStore.getState().setViewDate(date);
  void useDayStore.getState().loadDay(toDateKey(date));
}

// From any tab and any date: the planner on today.
export function goToday(): void {
  useViewStore.getState().setTab('planner');
  showDay(new Date());
}

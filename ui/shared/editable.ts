import { toDateKey, todayKey } from './dates';

// Only today may be changed, unless the privileged mode opens every date.
export function isEditableDate(viewDate: Date, privilegedMode: boolean): boolean {
  return privilegedMode || toDateKey(viewDate) === todayKey();
}

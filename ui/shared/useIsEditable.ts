import { isEditableDate } from './editable';
import { useSettingsStore } from './useSettingsStore';
import { useViewStore } from './useViewStore';

const selectViewDate = (s: { viewDate: Date }) => s.viewDate;
const selectPrivileged = (s: { privilegedMode: boolean }) => s.privilegedMode;

export function useIsEditable(): boolean {
  const viewDate = useViewStore(selectViewDate);
  const privilegedMode = useSettingsStore(selectPrivileged);
  return isEditableDate(viewDate, privilegedMode);
}

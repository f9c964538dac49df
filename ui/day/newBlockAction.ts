import { isEditableDate } from '../shared/editable';
import { makeId } from '../shared/makeId';
import { useSettingsStore } from '../shared/useSettingsStore';
import { useViewStore } from '../shared/useViewStore';
import { useDayStore } from './useDayStore';

// 09:00 to 10:00 on the slot grid, which starts at 04:00.
const NEW_BLOCK_START_SLOT = 10;
const NEW_BLOCK_END_SLOT = 12;

// Opens the editor on a fresh block; a day that may not be changed, or whose load failed,
// is left alone.
export function openNewTimeBlock(): void {
  const { viewDate } = useViewStore.getState();
  const { privilegedMode, defaultCategory } = useSettingsStore.getState();
  if (!isEditableDate(viewDate, privilegedMode)) return;
  if (useDayStore.getState().loadFailure !== null) return;
  useDayStore.getState().setEditBlock({
    id: makeId(),
    startSlot: NEW_BLOCK_START_SLOT,
    endSlot: NEW_BLOCK_END_SLOT,
    title: '',
    category: defaultCategory,
    isNew: true,
  });
}

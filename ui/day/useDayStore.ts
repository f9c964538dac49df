import { create } from 'zustand';
import type { DayState } from './dayState';
import { createHeldDaySlice } from './heldDay';
import { createPrioritiesSlice } from './prioritiesSlice';
import { createTimeBlocksSlice } from './timeBlocksSlice';

export { makeBlankPriority } from './blankPriority';
export { MAX_PRIORITIES } from './prioritiesSlice';
export type { DayState, EditBlock } from './dayState';

// The viewed day: its priority rows and its time blocks, two slices over one held date.
export const useDayStore = create<DayState>()((...a) => ({
  ...createPrioritiesSlice(...a),
  ...createTimeBlocksSlice(...a),
  ...createHeldDaySlice(...a),
}));

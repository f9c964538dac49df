import type { StateCreator } from 'zustand';
import { commandClient } from '../client/commandClient';
import { toDateKey } from '../shared/dates';
import { failureCause } from '../shared/failureCause';
import { coreText, reportError } from '../shared/reportError';
import { useViewStore } from '../shared/useViewStore';
import { blankDayRows } from './blankPriority';
import type { DayState, HeldDaySlice, PendingLoad } from './dayState';

// Which day the store holds, shared by the priorities and the time blocks: the rows and
// blocks always belong to one date, loaded together.
// The store shows the viewed day only when its last load was of that day and no other
// load is on its way; until then the rows on screen may belong to another date, or be
// about to be replaced by the reply, and a whole-list save of them would overwrite the
// wrong day or disagree with what the screen then shows.
export function holdsViewedDay(state: Pick<HeldDaySlice, 'dayKey' | 'pendingLoad'>): boolean {
  const { dayKey, pendingLoad } = state;
  return pendingLoad === null && dayKey !== null && dayKey === toDateKey(useViewStore.getState().viewDate);
}

export const createHeldDaySlice: StateCreator<DayState, [], [], HeldDaySlice> = (set, get) => ({
  loaded: false,
  dayKey: null,
  pendingLoad: null,
  loadFailure: null,

  loadDay: async (dateKey) => {
    // Typing not yet sent belongs to the rows on screen; it goes out now, before the
    // load's own requests, so the core stores it first and the reply already has it.
    // Rows whose save failed stay out of it: each would wait out a held lock before the
    // load's reads, and the reply is shown with them anyway (below).
    void get().sendPendingPriorities();
    const load: PendingLoad = { key: dateKey };
    set({ pendingLoad: load });
    try {
      const [priorities, timeBlocks] = await Promise.all([
        commandClient.getPriorities(dateKey),
        commandClient.getTimeBlocks(dateKey),
      ]);
      if (get().pendingLoad !== load) return;
      // Rows whose save failed are what the user last saw of that day: the screen keeps
      // showing them, not the older stored ones, until they are stored.
      const unsaved = get().unsavedPriorities[dateKey]?.value;
      set({
        priorities: unsaved ?? (priorities.length > 0 ? priorities : blankDayRows()),
        timeBlocks,
        loaded: true,
        dayKey: dateKey,
        pendingLoad: null,
        loadFailure: null,
      });
    } catch (error) {
      reportError('Failed to load day:', error);
      if (get().pendingLoad !== load) return;
      // The rows still held belong to an earlier load, maybe of another date, and the
      // day asked for is unknown: no date is held, so nothing is written until a load
      // succeeds.
      set({ loaded: true, pendingLoad: null, dayKey: null, loadFailure: failureCause(coreText(error), 'load') });
    }
  },
});

import type { StateCreator } from 'zustand';
import { commandClient } from '../client/commandClient';
import { registerPendingSave } from '../client/pendingSaves';
import type { Priority } from '../client/types';
import { reportError, reportSuccess } from '../shared/reportError';
import { useViewStore } from '../shared/useViewStore';
import { blankDayRows, makeBlankPriority } from './blankPriority';
import { holdsViewedDay } from './heldDay';
import type { DayState, PendingSave, PrioritiesSlice } from './dayState';

export const MAX_PRIORITIES = 5;
export const PRIORITY_SAVE_DELAY_MS = 300;



function sendPriorities(key: string, rows: Priority[]): Promise<void> {
  return commandClient
    .savePriorities(key, rows)
    .then(() => {
      reportSuccess('Failed to save priorities:');
      useViewStore.getState().addDateWithData(key);
    })
    .catch((error) => reportError('Failed to save priorities:', error));
}

export const createPrioritiesSlice: StateCreator<DayState, [], [], PrioritiesSlice> = (set, get) => {
  const changePriorities = (change: (rows: Priority[]) => Priority[] | null) => {
    if (!holdsViewedDay(get())) return;
    const next = change(get().priorities);
    if (next === null) return;
    set({ priorities: next });
    get().savePrioritiesToBackend();
  };

  registerPendingSave(() => get().sendPendingPriorities());

  return {
    priorities: blankDayRows(),
    pendingSave: null,

    addPriority: () =>
      changePriorities((rows) => (rows.length >= MAX_PRIORITIES ? null : [...rows, makeBlankPriority()])),

    updatePriority: (id, field, value) =>
      changePriorities((rows) => rows.map((row) => (row.id === id ? { ...row, [field]: value } : row))),

    removePriority: (id) => changePriorities((rows) => rows.filter((row) => row.id !== id)),

    reorderPriorities: (rows) => changePriorities(() => rows),

    savePrioritiesToBackend: () => {
      if (!holdsViewedDay(get())) return;
      const key = get().dayKey as string;
      const previous = get().pendingSave;
      if (previous) clearTimeout(previous.timer);
      const pending: PendingSave = {
        key,
        timer: setTimeout(() => {
          if (get().pendingSave !== pending) return;
          set({ pendingSave: null });
          if (get().dayKey !== key) return;
          sendPriorities(key, get().priorities);
        }, PRIORITY_SAVE_DELAY_MS),
      };
      set({ pendingSave: pending });
    },

    sendPendingPriorities: () => {
      const pending = get().pendingSave;
      if (!pending) return undefined;
      clearTimeout(pending.timer);
      set({ pendingSave: null });
      return sendPriorities(pending.key, get().priorities);
    },
  };
};

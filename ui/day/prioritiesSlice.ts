import type { StateCreator } from 'zustand';
import { commandClient } from '../client/commandClient';
import type { Priority } from '../client/types';
import { reportError, reportSuccess } from '../shared/reportError';
import { createSaveAttempts, hasUnsaved, registerHeldSaves, withNewest } from '../shared/heldSaves';
import { useViewStore } from '../shared/useViewStore';
import { blankDayRows, makeBlankPriority } from './blankPriority';
import { holdsViewedDay } from './heldDay';
import type { DayState, PendingSave, PrioritiesSlice } from './dayState';

export const MAX_PRIORITIES = 5;
export const PRIORITY_SAVE_DELAY_MS = 300;

const FAILURE = 'Failed to save priorities:';

export const createPrioritiesSlice: StateCreator<DayState, [], [], PrioritiesSlice> = (set, get) => {
  const attempts = createSaveAttempts();

  // A failed save keeps its rows under their date; they go out again with the next save,
  // by themselves, on "다시 시도" and at quit (shared/heldSaves), until one of that date is stored.
  const sendPriorities = (key: string, rows: Priority[]): Promise<void> => {
    const attempt = attempts.begin(key);
    set((s) => ({ unsavedPriorities: withNewest(s.unsavedPriorities, key, rows) }));
    return commandClient.savePriorities(key, rows).then(
      () => {
        set((s) => ({ unsavedPriorities: attempts.stored(s.unsavedPriorities, key, attempt) }));
        if (!hasUnsaved(get().unsavedPriorities)) reportSuccess(FAILURE);
        useViewStore.getState().addDateWithData(key);
      },
      (error: unknown) => {
        set((s) => ({ unsavedPriorities: attempts.failed(s.unsavedPriorities, key, rows, attempt) }));
        reportError(FAILURE, error);
      },
    );
  };

  // Each failed date but `except`, whose newer rows are about to be sent anyway.
  const sendUnsaved = (except: string | null): Promise<void>[] =>
    Object.entries(get().unsavedPriorities)
      .filter(([key]) => key !== except)
      .map(([key, kept]) => sendPriorities(key, kept.value));

  const changePriorities = (change: (rows: Priority[]) => Priority[] | null) => {
    if (!holdsViewedDay(get())) return;
    const next = change(get().priorities);
    if (next === null) return;
    set({ priorities: next });
    get().savePrioritiesToBackend();
  };

  // The waiting save, and with it every failed one: what the next change, "다시 시도" and
  // the quit send.
  const sendAll = (): Promise<void> => {
    const { pendingSave, dayKey } = get();
    const unsaved = sendUnsaved(pendingSave !== null && pendingSave.key === dayKey ? dayKey : null);
    return Promise.all([...unsaved, get().sendPendingPriorities()]).then(() => undefined);
  };

  registerHeldSaves(FAILURE, sendAll, () => Object.keys(get().unsavedPriorities).map((date) => `${date}의 우선순위`));

  return {
    priorities: blankDayRows(),
    pendingSave: null,
    unsavedPriorities: {},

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
          void sendAll();
        }, PRIORITY_SAVE_DELAY_MS),
      };
      set({ pendingSave: pending });
    },

    sendPendingPriorities: () => {
      const pending = get().pendingSave;
      if (!pending) return undefined;
      clearTimeout(pending.timer);
      set({ pendingSave: null });
      if (get().dayKey !== pending.key) return undefined;
      return sendPriorities(pending.key, get().priorities);
    },
  };
};

import { create } from 'zustand';
import { commandClient } from '../client/commandClient';
import { registerPendingSave } from '../client/pendingSaves';
import type { Priority, TimeBlock } from '../client/types';
import { toDateKey } from '../shared/dates';
import { makeId } from '../shared/makeId';
import { reportError, reportSuccess } from '../shared/reportError';
import { useUndoStore } from '../shared/useUndoStore';
import { useViewStore } from '../shared/useViewStore';

// The block open in the time-block editor; `isNew` marks one that is not stored yet.
export type EditBlock = TimeBlock & { isNew?: boolean };

export const MAX_PRIORITIES = 5;
export const PRIORITY_SAVE_DELAY_MS = 300;
export const UNTITLED_BLOCK = '무제';

export function makeBlankPriority(): Priority {
  return { id: makeId(), text: '', done: false };
}

const threeBlankRows = () => [makeBlankPriority(), makeBlankPriority(), makeBlankPriority()];

interface PendingLoad {
  key: string;
}

interface PendingSave {
  key: string;
  timer: ReturnType<typeof setTimeout>;
}

export interface DayState {
  priorities: Priority[];
  timeBlocks: TimeBlock[];
  editBlock: EditBlock | null;
  loaded: boolean;
  // The date whose rows and blocks the fields above hold: null until a load succeeds.
  // Every write goes under this date, never under whatever the view shows.
  dayKey: string | null;
  // The day the open editor belongs to, fixed when it opens on a block, so that a save
  // lands on that day even when the view has moved on (the editor left open at midnight).
  editDate: string | null;
  // The newest load still waiting for its reply; older replies are dropped.
  pendingLoad: PendingLoad | null;
  pendingSave: PendingSave | null;
  loadDay: (dateKey: string) => Promise<void>;
  addPriority: () => void;
  updatePriority: (id: string, field: 'text' | 'done', value: string | boolean) => void;
  removePriority: (id: string) => void;
  reorderPriorities: (rows: Priority[]) => void;
  savePrioritiesToBackend: () => void;
  saveTimeBlock: (block: EditBlock) => Promise<void>;
  deleteTimeBlock: (id: string) => Promise<void>;
  setEditBlock: (block: EditBlock | null) => void;
}

function quoted(title: string, what: string): string {
  return `"${title}" ${what}`;
}

function toTimeBlock(block: EditBlock): TimeBlock {
  return {
    id: block.id || makeId(),
    startSlot: block.startSlot,
    endSlot: block.endSlot,
    title: block.title || UNTITLED_BLOCK,
    category: block.category,
  };
}

function replaceById(list: TimeBlock[], block: TimeBlock): TimeBlock[] {
  return list.map((b) => (b.id === block.id ? block : b));
}

// An append that finds the block already there (a reload got it first) replaces it
// instead of drawing it twice.
function appendOrReplace(list: TimeBlock[], block: TimeBlock): TimeBlock[] {
  return list.some((b) => b.id === block.id) ? replaceById(list, block) : [...list, block];
}

function removeById(list: TimeBlock[], id: string): TimeBlock[] {
  return list.filter((b) => b.id !== id);
}

function sendPriorities(key: string, rows: Priority[]): Promise<void> {
  return commandClient
    .savePriorities(key, rows)
    .then(() => {
      reportSuccess('Failed to save priorities:');
      useViewStore.getState().addDateWithData(key);
    })
    .catch((error) => reportError('Failed to save priorities:', error));
}

export const useDayStore = create<DayState>()((set, get) => {
  // The store shows the viewed day only when its last load was of that day and no other
  // load is on its way; until then the rows on screen may belong to another date, and
  // a whole-list save of them would overwrite the wrong day.
  const holdsViewedDay = (): boolean => {
    const { dayKey, pendingLoad } = get();
    return pendingLoad === null && dayKey !== null && dayKey === toDateKey(useViewStore.getState().viewDate);
  };

  const flushPendingSave = (): Promise<void> | undefined => {
    const pending = get().pendingSave;
    if (!pending) return undefined;
    clearTimeout(pending.timer);
    set({ pendingSave: null });
    return sendPriorities(pending.key, get().priorities);
  };
  registerPendingSave(flushPendingSave);

  const changePriorities = (change: (rows: Priority[]) => Priority[] | null) => {
    if (!holdsViewedDay()) return;
    const next = change(get().priorities);
    if (next === null) return;
    set({ priorities: next });
    get().savePrioritiesToBackend();
  };

  // Undo and redo run whenever the user asks, possibly days later in the view: their list
  // change only touches the list of their own date. A load of that date still on its way
  // may have been answered before the change, so it is asked again.
  const changeBlocksOf = (
    dateKey: string,
    change: (list: TimeBlock[]) => TimeBlock[],
    alongside: Partial<Pick<DayState, 'editBlock' | 'editDate'>> = {},
  ) => {
    const { dayKey, pendingLoad } = get();
    set(dayKey === dateKey ? { ...alongside, timeBlocks: change(get().timeBlocks) } : alongside);
    if (pendingLoad?.key === dateKey) void get().loadDay(dateKey);
  };

  // The date a block belongs to: the editor's own date for the block it shows, else the
  // held day for a block of the held list or for a new block while the held day is the
  // viewed one; null when no date can be vouched for.
  const dateOfBlock = (block: EditBlock): string | null => {
    const { dayKey, timeBlocks, editBlock, editDate } = get();
    if (editDate !== null && editBlock?.id === block.id) return editDate;
    if (dayKey !== null && timeBlocks.some((b) => b.id === block.id)) return dayKey;
    return holdsViewedDay() ? dayKey : null;
  };

  return {
    priorities: threeBlankRows(),
    timeBlocks: [],
    editBlock: null,
    loaded: false,
    editDate: null,
    dayKey: null,
    pendingLoad: null,
    pendingSave: null,

    loadDay: async (dateKey) => {
      // Typing not yet sent belongs to the rows on screen; it goes out now, before the
      // load's own requests, so the core stores it first and the reply already has it.
      void flushPendingSave();
      const load: PendingLoad = { key: dateKey };
      set({ pendingLoad: load });
      try {
        const [priorities, timeBlocks] = await Promise.all([
          commandClient.getPriorities(dateKey),
          commandClient.getTimeBlocks(dateKey),
        ]);
        if (get().pendingLoad !== load) return;
        set({
          priorities: priorities.length > 0 ? priorities : threeBlankRows(),
          timeBlocks,
          loaded: true,
          dayKey: dateKey,
          pendingLoad: null,
        });
      } catch (error) {
        reportError('Failed to load day:', error);
        if (get().pendingLoad !== load) return;
        set({ loaded: true, pendingLoad: null });
      }
    },

    addPriority: () =>
      changePriorities((rows) => (rows.length >= MAX_PRIORITIES ? null : [...rows, makeBlankPriority()])),

    updatePriority: (id, field, value) =>
      changePriorities((rows) => rows.map((row) => (row.id === id ? { ...row, [field]: value } : row))),

    removePriority: (id) => changePriorities((rows) => rows.filter((row) => row.id !== id)),

    reorderPriorities: (rows) => changePriorities(() => rows),

    savePrioritiesToBackend: () => {
      if (!holdsViewedDay()) return;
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

    saveTimeBlock: async (block) => {
      const date = dateOfBlock(block);
      if (date === null) {
        reportError('Failed to save time block:', 'the viewed day has not finished loading');
        return;
      }
      const saved = toTimeBlock(block);
      try {
        // Deciding between an edit and a new block needs that date's own list; the held
        // one is another day's when the editor stayed open across a change of day.
        const list = get().dayKey === date ? get().timeBlocks : await commandClient.getTimeBlocks(date);
        const original = list.find((b) => b.id === saved.id);
        await commandClient.saveTimeBlock(date, saved);
        reportSuccess('Failed to save time block:');
        useViewStore.getState().addDateWithData(date);
        if (original) {
          changeBlocksOf(date, (l) => replaceById(l, saved), { editBlock: null, editDate: null });
          useUndoStore.getState().push({
            label: quoted(saved.title, '수정'),
            undo: async () => {
              await commandClient.saveTimeBlock(date, original);
              changeBlocksOf(date, (l) => replaceById(l, original));
            },
            redo: async () => {
              await commandClient.saveTimeBlock(date, saved);
              changeBlocksOf(date, (l) => replaceById(l, saved));
            },
          });
        } else {
          changeBlocksOf(date, (l) => appendOrReplace(l, saved), { editBlock: null, editDate: null });
          useUndoStore.getState().push({
            label: quoted(saved.title, '생성'),
            undo: async () => {
              await commandClient.deleteTimeBlock(saved.id);
              changeBlocksOf(date, (l) => removeById(l, saved.id));
            },
            redo: async () => {
              await commandClient.saveTimeBlock(date, saved);
              changeBlocksOf(date, (l) => appendOrReplace(l, saved));
            },
          });
        }
      } catch (error) {
        reportError('Failed to save time block:', error);
      }
    },

    deleteTimeBlock: async (id) => {
      const { timeBlocks, dayKey, editBlock, editDate } = get();
      const date = editDate !== null && editBlock?.id === id ? editDate : dayKey;
      let original: TimeBlock | undefined;
      try {
        original = (date === dayKey ? timeBlocks : await commandClient.getTimeBlocks(date as string)).find(
          (b) => b.id === id,
        );
        await commandClient.deleteTimeBlock(id);
        reportSuccess('Failed to delete time block:');
      } catch (error) {
        reportError('Failed to delete time block:', error);
        return;
      }
      if (date === null) {
        set({ editBlock: null, editDate: null });
        return;
      }
      changeBlocksOf(date, (l) => removeById(l, id), { editBlock: null, editDate: null });
      if (!original) return;
      const removed = original;
      useUndoStore.getState().push({
        label: quoted(removed.title, '삭제됨'),
        undo: async () => {
          await commandClient.saveTimeBlock(date, removed);
          changeBlocksOf(date, (l) => appendOrReplace(l, removed));
        },
        redo: async () => {
          await commandClient.deleteTimeBlock(id);
          changeBlocksOf(date, (l) => removeById(l, id));
        },
      });
    },

    // The editor replaces its block with an edited copy at every keystroke; the copy
    // keeps the date the editor was opened with.
    setEditBlock: (block) => {
      if (block === null) {
        set({ editBlock: null, editDate: null });
        return;
      }
      set({ editBlock: block, editDate: dateOfBlock(block) });
    },
  };
});

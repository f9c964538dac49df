import type { StateCreator } from 'zustand';
import { commandClient } from '../client/commandClient';
import type { TimeBlock } from '../client/types';
import { makeId } from '../shared/makeId';
import { reportError, reportSuccess } from '../shared/reportError';
import { createSaveAttempts, hasUnsaved, registerHeldSaves, withNewest } from '../shared/heldSaves';
import { useUndoStore } from '../shared/useUndoStore';
import { useViewStore } from '../shared/useViewStore';
import { holdsViewedDay } from './heldDay';
import type { DayState, EditBlock, TimeBlocksSlice } from './dayState';


export const UNTITLED_BLOCK = '무제';

const SAVE_FAILURE = 'Failed to save time block:';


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

function sameBlock(a: TimeBlock, b: TimeBlock): boolean {
  return (
    a.id === b.id && a.startSlot === b.startSlot && a.endSlot === b.endSlot && a.title === b.title && a.category === b.category
  );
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

export const createTimeBlocksSlice: StateCreator<DayState, [], [], TimeBlocksSlice> = (set, get) => {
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
    return holdsViewedDay(get()) ? dayKey : null;
  };

  const attempts = createSaveAttempts();

  // Stores S under D and then shows it and records its undo entry. A failure keeps S with
  // its date: it goes out again with the next block saved, by itself, on "다시 시도" and at quit, until
  // it is stored. `closing` says what becomes of the editor once S is stored.
  const storeBlock = async (
    date: string,
    saved: TimeBlock,
    closing: () => Partial<Pick<DayState, 'editBlock' | 'editDate'>>,
  ): Promise<void> => {
    const attempt = attempts.begin(saved.id);
    set((s) => ({ unsavedBlocks: withNewest(s.unsavedBlocks, saved.id, { date, block: saved }) }));
    try {
      // Deciding between an edit and a new block needs that date's own list; the held
      // one is another day's when the editor stayed open across a change of day.
      const list = get().dayKey === date ? get().timeBlocks : await commandClient.getTimeBlocks(date);
      const original = list.find((b) => b.id === saved.id);
      await commandClient.saveTimeBlock(date, saved);
      set((s) => ({ unsavedBlocks: attempts.stored(s.unsavedBlocks, saved.id, attempt) }));
      if (!hasUnsaved(get().unsavedBlocks)) reportSuccess(SAVE_FAILURE);
      useViewStore.getState().addDateWithData(date);
      if (original) {
        changeBlocksOf(date, (l) => replaceById(l, saved), closing());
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
        changeBlocksOf(date, (l) => appendOrReplace(l, saved), closing());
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
      set((s) => ({ unsavedBlocks: attempts.failed(s.unsavedBlocks, saved.id, { date, block: saved }, attempt) }));
      reportError(SAVE_FAILURE, error);
    }
  };

  // A block sent again closes the editor only while the editor still shows it unchanged;
  // what the user typed there since is newer and stays open.
  const closingIfShown = (saved: TimeBlock) => (): Partial<Pick<DayState, 'editBlock' | 'editDate'>> => {
    const { editBlock } = get();
    return editBlock !== null && sameBlock(toTimeBlock(editBlock), saved) ? { editBlock: null, editDate: null } : {};
  };

  const sendUnsavedBlocks = (except: string | null): Promise<void> =>
    Promise.all(
      Object.entries(get().unsavedBlocks)
        .filter(([id]) => id !== except)
        .map(([, kept]) => storeBlock(kept.value.date, kept.value.block, closingIfShown(kept.value.block))),
    ).then(() => undefined);

  registerHeldSaves(SAVE_FAILURE, () => sendUnsavedBlocks(null), () =>
    Object.values(get().unsavedBlocks).map(({ value }) => `${value.date}의 시간 블록 "${value.block.title}"`),
  );

  const dropUnsavedBlock = (id: string) => {
    const { [id]: dropped, ...rest } = get().unsavedBlocks;
    if (dropped === undefined) return;
    set({ unsavedBlocks: rest });
    if (!hasUnsaved(rest)) reportSuccess(SAVE_FAILURE);
  };

  return {
    timeBlocks: [],
    editBlock: null,
    editDate: null,
    unsavedBlocks: {},

    saveTimeBlock: async (block) => {
      const date = dateOfBlock(block);
      if (date === null) {
        reportError(SAVE_FAILURE, 'the viewed day has not finished loading');
        return;
      }
      const saved = toTimeBlock(block);
      void sendUnsavedBlocks(saved.id);
      await storeBlock(date, saved, () => ({ editBlock: null, editDate: null }));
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
        // A failed save of the block must not bring it back once it is deleted.
        dropUnsavedBlock(id);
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
};

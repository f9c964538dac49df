import type { Priority, TimeBlock } from '../client/types';
import type { UnsavedMap } from '../shared/heldSaves';

// The block open in the time-block editor; `isNew` marks one that is not stored yet.
export type EditBlock = TimeBlock & { isNew?: boolean };

export interface PendingLoad {
  key: string;
}

export interface HeldDaySlice {
  loaded: boolean;
  // The date whose rows and blocks the store holds: null until a load succeeds.
  // Every write goes under this date, never under whatever the view shows.
  dayKey: string | null;
  // The newest load still waiting for its reply; older replies are dropped.
  pendingLoad: PendingLoad | null;
  // Why the newest finished load failed, in the user's words; null once one succeeds.
  // Until then the day's panels show this instead of rows that could be typed over.
  loadFailure: string | null;
  loadDay: (dateKey: string) => Promise<void>;
}

// A save of the whole list waits for a pause in the typing; it keeps the date it was
// scheduled under.
export interface PendingSave {
  key: string;
  timer: ReturnType<typeof setTimeout>;
}

export interface PrioritiesSlice {
  priorities: Priority[];
  pendingSave: PendingSave | null;
  // The rows of each date whose last save failed, kept until a save of that date is stored.
  unsavedPriorities: UnsavedMap<Priority[]>;
  addPriority: () => void;
  updatePriority: (id: string, field: 'text' | 'done', value: string | boolean) => void;
  removePriority: (id: string) => void;
  reorderPriorities: (rows: Priority[]) => void;
  savePrioritiesToBackend: () => void;
  // Sends a waiting save at once; undefined when none waits. Failed ones are not sent.
  sendPendingPriorities: () => Promise<void> | undefined;
}

export interface UnsavedBlock {
  date: string;
  block: TimeBlock;
}

export interface TimeBlocksSlice {
  timeBlocks: TimeBlock[];
  editBlock: EditBlock | null;
  // The day the open editor belongs to, fixed when it opens on a block, so that a save
  // lands on that day even when the view has moved on (the editor left open at midnight).
  editDate: string | null;
  // Blocks whose save failed, by id, with the date each was saved under.
  unsavedBlocks: UnsavedMap<UnsavedBlock>;
  saveTimeBlock: (block: EditBlock) => Promise<void>;
  deleteTimeBlock: (id: string) => Promise<void>;
  setEditBlock: (block: EditBlock | null) => void;
}

// The viewed day: its priority rows and its time blocks, two slices over one held date.
export type DayState = PrioritiesSlice & TimeBlocksSlice & HeldDaySlice;

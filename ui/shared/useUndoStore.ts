import { create } from 'zustand';

export interface UndoEntry {
  label: string;
  undo: () => Promise<void>;
  redo: () => Promise<void>;
}

export const ITEM_GONE_NOTICE = '항목이 더 이상 존재하지 않습니다';

// Thrown by an entry's step when the item it concerns has been deleted for good: the
// step can never run again, so the history drops it and tells the user why instead.
export class ItemGoneError extends Error {
  constructor() {
    super(ITEM_GONE_NOTICE);
    this.name = 'ItemGoneError';
  }
}

export interface UndoState {
  past: UndoEntry[];
  future: UndoEntry[];
  maxSize: number;
  lastPushTime: number;
  // What the toast says instead of an entry's label after a step was dropped; empty
  // otherwise, and again at the next change of the history.
  notice: string;
  push: (entry: UndoEntry) => void;
  undo: () => Promise<void>;
  redo: () => Promise<void>;
}

// The lists change only after the entry's own function has finished; when it fails the
// history stays exactly as it was and the rejection goes to the caller.
//
// One step at a time: a second Ctrl+Z while the first undo is still waiting for the core
// would otherwise read the same lists and run the same entry's undo twice.
let stepRunning = false;

async function runStep(step: () => Promise<void>): Promise<void> {
  if (stepRunning) return;
  stepRunning = true;
  try {
    await step();
  } finally {
    stepRunning = false;
  }
}

// Runs an entry's function; false when its item is gone for good. Any other failure
// rejects, and the history stays as it was.
async function ranOrGone(run: () => Promise<void>): Promise<boolean> {
  try {
    await run();
    return true;
  } catch (error) {
    if (error instanceof ItemGoneError) return false;
    throw error;
  }
}

export const useUndoStore = create<UndoState>()((set, get) => ({
  past: [],
  future: [],
  maxSize: 30,
  lastPushTime: 0,
  notice: '',

  push: (entry) => {
    const { past, maxSize } = get();
    const kept = past.slice(Math.max(0, past.length - (maxSize - 1)));
    set({ past: [...kept, entry], future: [], lastPushTime: Date.now(), notice: '' });
  },

  // A push that lands while the entry runs is kept: an undone entry then simply leaves the
  // history (the push has started a new branch), a redone one goes in before the push.
  undo: () =>
    runStep(async () => {
      const { past, future } = get();
      if (past.length === 0) return;
      const entry = past[past.length - 1];
      if (!(await ranOrGone(entry.undo))) {
        const now = get();
        set({ past: now.past.filter((e) => e !== entry), lastPushTime: Date.now(), notice: ITEM_GONE_NOTICE });
        return;
      }
      const now = get();
      if (now.past === past && now.future === future) {
        set({ past: past.slice(0, -1), future: [...future, entry], lastPushTime: Date.now(), notice: '' });
      } else {
        set({ past: now.past.filter((e) => e !== entry), lastPushTime: Date.now(), notice: '' });
      }
    }),

  redo: () =>
    runStep(async () => {
      const { past, future } = get();
      if (future.length === 0) return;
      const entry = future[future.length - 1];
      if (!(await ranOrGone(entry.redo))) {
        const now = get();
        set({ future: now.future.filter((e) => e !== entry), lastPushTime: Date.now(), notice: ITEM_GONE_NOTICE });
        return;
      }
      const now = get();
      if (now.past === past && now.future === future) {
        set({ past: [...past, entry], future: future.slice(0, -1), lastPushTime: Date.now(), notice: '' });
      } else {
        const before = now.past.filter((e) => past.includes(e));
        const pushed = now.past.filter((e) => !past.includes(e));
        const merged = [...before, entry, ...pushed];
        set({ past: merged.slice(Math.max(0, merged.length - now.maxSize)), lastPushTime: Date.now(), notice: '' });
      }
    }),
}));

import { create } from 'zustand';

export interface UndoEntry {
  label: string;
  undo: () => Promise<void>;
  redo: () => Promise<void>;
}

export interface UndoState {
  past: UndoEntry[];
  future: UndoEntry[];
  maxSize: number;
  lastPushTime: number;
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

export const useUndoStore = create<UndoState>()((set, get) => ({
  past: [],
  future: [],
  maxSize: 30,
  lastPushTime: 0,

  push: (entry) => {
    const { past, maxSize } = get();
    const kept = past.slice(Math.max(0, past.length - (maxSize - 1)));
    set({ past: [...kept, entry], future: [], lastPushTime: Date.now() });
  },

  // A push that lands while the entry runs is kept: an undone entry then simply leaves the
  // history (the push has started a new branch), a redone one goes in before the push.
  undo: () =>
    runStep(async () => {
      const { past, future } = get();
      if (past.length === 0) return;
      const entry = past[past.length - 1];
      await entry.undo();
      const now = get();
      if (now.past === past && now.future === future) {
        set({ past: past.slice(0, -1), future: [...future, entry], lastPushTime: Date.now() });
      } else {
        set({ past: now.past.filter((e) => e !== entry), lastPushTime: Date.now() });
      }
    }),

  redo: () =>
    runStep(async () => {
      const { past, future } = get();
      if (future.length === 0) return;
      const entry = future[future.length - 1];
      await entry.redo();
      const now = get();
      if (now.past === past && now.future === future) {
        set({ past: [...past, entry], future: future.slice(0, -1), lastPushTime: Date.now() });
      } else {
        const before = now.past.filter((e) => past.includes(e));
        const pushed = now.past.filter((e) => !past.includes(e));
        const merged = [...before, entry, ...pushed];
        set({ past: merged.slice(Math.max(0, merged.length - now.maxSize)), lastPushTime: Date.now() });
      }
    }),
}));

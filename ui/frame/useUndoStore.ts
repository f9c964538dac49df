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

  undo: async () => {
    const { past, future } = get();
    if (past.length === 0) return;
    const entry = past[past.length - 1];
    await entry.undo();
    set({ past: past.slice(0, -1), future: [...future, entry], lastPushTime: Date.now() });
  },

  redo: async () => {
    const { past, future } = get();
    if (future.length === 0) return;
    const entry = future[future.length - 1];
    await entry.redo();
    set({ past: [...past, entry], future: future.slice(0, -1), lastPushTime: Date.now() });
  },
}));

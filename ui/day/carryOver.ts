import { useCallback, useState } from 'react';
import { commandClient } from '../client/commandClient';
import type { Priority } from '../client/types';
import { toDateKey } from '../shared/dates';
import { makeId } from '../shared/makeId';
import { makeBlankPriority, MAX_PRIORITIES, useDayStore } from './useDayStore';

const MIN_ROWS = 3;

// Today's rows with text keep their places, the chosen items follow as open rows, and the
// list keeps the panel's shape: at most five rows, at least three.
export function mergeCarryOver(current: Priority[], chosen: Priority[]): Priority[] {
  const carried = chosen.map((item) => ({ id: makeId(), text: item.text, done: false }));
  const merged = [...current.filter((row) => row.text !== ''), ...carried].slice(0, MAX_PRIORITIES);
  while (merged.length < MIN_ROWS) merged.push(makeBlankPriority());
  return merged;
}

// Yesterday's rows stay as they are: only the viewed day gets the copies.
export function confirmCarryOver(chosen: Priority[]): void {
  const store = useDayStore.getState();
  store.reorderPriorities(mergeCarryOver(store.priorities, chosen));
}

function yesterdayKey(): string {
  const date = new Date();
  date.setDate(date.getDate() - 1);
  return toDateKey(date);
}

export interface CarryOver {
  items: Priority[];
  open: boolean;
  checkCarryOver: () => Promise<void>;
  close: () => void;
}

// Yesterday's unfinished priorities, offered once per page start.
export function useCarryOver(): CarryOver {
  const [items, setItems] = useState<Priority[]>([]);
  const [open, setOpen] = useState(false);

  const checkCarryOver = useCallback(async () => {
    try {
      const rows = await commandClient.getIncompletePriorities(yesterdayKey());
      if (rows.length > 0) {
        setItems(rows);
        setOpen(true);
      }
    } catch {
      // Nothing to offer is the right answer when the core cannot tell.
    }
  }, []);

  const close = useCallback(() => setOpen(false), []);

  return { items, open, checkCarryOver, close };
}

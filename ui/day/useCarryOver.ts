import { useCallback, useState } from 'react';
import { commandClient } from '../client/commandClient';
import type { Priority } from '../client/types';
import { toDateKey } from '../shared/dates';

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

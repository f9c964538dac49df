import type { Priority, TimeBlock } from '@/client/types';
import { installInvoke, type Handler, type InvokeMock } from '../support/invoke';

export interface FakeDayCore {
  invoke: InvokeMock;
  priorities: Map<string, Priority[]>;
  blocks: Map<string, TimeBlock[]>;
  blocksOf: (date: string) => TimeBlock[];
  callsOf: (name: string) => Record<string, unknown>[];
}

// The day commands over in-memory tables, with the core's rule that a block id is unique
// across dates: a save moves the block to the date it is saved under.
export function installFakeDayCore(extra: Record<string, Handler> = {}): FakeDayCore {
  const priorities = new Map<string, Priority[]>();
  const blocks = new Map<string, TimeBlock[]>();
  const removeBlock = (id: string) => {
    for (const [date, list] of blocks) blocks.set(date, list.filter((b) => b.id !== id));
  };
  const invoke = installInvoke({
    get_priorities: ({ date }) => structuredClone(priorities.get(date as string) ?? []),
    save_priorities: ({ date, priorities: rows }) => {
      priorities.set(date as string, structuredClone(rows as Priority[]));
      return null;
    },
    get_time_blocks: ({ date }) => structuredClone(blocks.get(date as string) ?? []),
    save_time_block: ({ date, block }) => {
      const b = block as TimeBlock;
      if (b.startSlot >= b.endSlot) throw '시작 시간이 종료 시간보다 앞서야 합니다';
      removeBlock(b.id);
      blocks.set(date as string, [...(blocks.get(date as string) ?? []), structuredClone(b)]);
      return null;
    },
    delete_time_block: ({ id }) => {
      removeBlock(id as string);
      return null;
    },
    get_dates_with_data: () => [],
    ...extra,
  });
  return {
    invoke,
    priorities,
    blocks,
    blocksOf: (date) => blocks.get(date) ?? [],
    callsOf: (name) =>
      invoke.mock.calls.filter((c) => c[0] === name).map((c) => (c[1] ?? {}) as Record<string, unknown>),
  };
}

// A date-time at local noon of a date key, the way the calendar sets the view.
export function localDate(key: string, hour = 12, minute = 0): Date {
  const [y, m, d] = key.split('-').map(Number);
  return new Date(y, m - 1, d, hour, minute);
}

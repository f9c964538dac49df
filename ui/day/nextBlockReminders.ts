import type { TimeBlock } from '../client/types';
import { slotLabel, slotOfTime } from './slots';

export interface Reminder {
  key: string;
  title: string;
  body: string;
}

export const reminderKey = (block: TimeBlock) => `${block.id}-${block.startSlot}`;

// Blocks starting in the current half hour or the next one, each start announced once:
// a block moved to another start is a new announcement.
export function dueReminders(now: Date, blocks: TimeBlock[], announced: ReadonlySet<string>): Reminder[] {
  const current = slotOfTime(now.getHours(), now.getMinutes());
  if (current === null) return [];
  const due: Reminder[] = [];
  for (const block of blocks) {
    const key = reminderKey(block);
    if (announced.has(key)) continue;
    const ahead = block.startSlot - current;
    if (ahead === 0 || ahead === 1) {
      due.push({ key, title: `다음 일정: ${block.title}`, body: `${slotLabel(block.startSlot)} 시작` });
    }
  }
  return due;
}

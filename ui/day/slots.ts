import type { TimeBlock } from '../client/types';

// The day grid runs from 04:00 to 03:00 the next morning; the hour from 03:00 to 04:00
// belongs to no day, so it has no slot.
export const SLOT_HOURS: readonly number[] = [
  4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 0, 1, 2,
];

export const SLOT_COUNT = SLOT_HOURS.length * 2;

export const SLOT_MINUTES = 30;

const pad2 = (n: number) => String(n).padStart(2, '0');

// The start of slot k, or for k = SLOT_COUNT the end of the grid (03:00).
export function slotLabel(k: number): string {
  const hour = k >= SLOT_COUNT ? 3 : SLOT_HOURS[Math.floor(k / 2)];
  return `${pad2(hour)}:${k % 2 === 0 ? '00' : '30'}`;
}

// The slot that holds a moment of the day; only hour and minute count, never the date.
export function slotOfTime(hour: number, minute: number): number | null {
  const index = SLOT_HOURS.indexOf(hour);
  if (index < 0) return null;
  return index * 2 + (minute >= 30 ? 1 : 0);
}

export function blockMinutes(block: Pick<TimeBlock, 'startSlot' | 'endSlot'>): number {
  return (block.endSlot - block.startSlot) * SLOT_MINUTES;
}

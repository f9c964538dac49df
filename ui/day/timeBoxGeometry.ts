import { SLOT_COUNT, SLOT_HOURS } from './slots';

export const SLOT_HEIGHT = 28;
export const SLOT_LABEL_WIDTH = 44;
export const BLOCK_LEFT = SLOT_LABEL_WIDTH + 12;
const MIN_BLOCK_HEIGHT = 14;

// Pixels below the first row's top; none during the hour that has no slot.
export function nowLineTop(now: Date): number | null {
  const index = SLOT_HOURS.indexOf(now.getHours());
  if (index < 0) return null;
  const minute = now.getMinutes() + now.getSeconds() / 60 + now.getMilliseconds() / 60000;
  return (index * 2 + minute / 30) * SLOT_HEIGHT;
}

export function scrollOffsetForHour(hour: number): number | null {
  const index = SLOT_HOURS.indexOf(hour);
  if (index < 0) return null;
  return Math.max(0, index * 2 * SLOT_HEIGHT - 100);
}

export function slotAt(pointerY: number, firstRowTop: number): number {
  const slot = Math.floor((pointerY - firstRowTop) / SLOT_HEIGHT);
  return Math.min(SLOT_COUNT - 1, Math.max(0, slot));
}

// A sweep in either direction covers both ends.
export function sweptRange(from: number, to: number): { startSlot: number; endSlot: number } {
  return { startSlot: Math.min(from, to), endSlot: Math.max(from, to) + 1 };
}

export function doubleClickRange(slot: number): { startSlot: number; endSlot: number } {
  return { startSlot: slot, endSlot: Math.min(slot + 2, SLOT_COUNT) };
}

// The lower edge keeps at least one slot and never passes 03:00.
export function resizedEnd(startSlot: number, slotUnderPointer: number): number {
  return Math.max(startSlot + 1, Math.min(SLOT_COUNT, slotUnderPointer + 1));
}

export function blockTop(startSlot: number): number {
  return startSlot * SLOT_HEIGHT + 1;
}

export function blockHeight(startSlot: number, endSlot: number): number {
  return Math.max((endSlot - startSlot) * SLOT_HEIGHT - 2, MIN_BLOCK_HEIGHT);
}

export function showsTimes(height: number): boolean {
  return height >= 32;
}

export function blockBackground(color: string, isDark: boolean): string {
  return color + (isDark ? '55' : '33');
}

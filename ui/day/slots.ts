import type { TimeBlock } from '../client/types';

export const SLOT_MINUTES = 30;

export function blockMinutes(block: Pick<TimeBlock, 'startSlot' | 'endSlot'>): number {
  return (block.endSlot - block.startSlot) * SLOT_MINUTES;
}

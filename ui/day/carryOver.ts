import type { Priority } from '../client/types';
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

import type { Priority } from '../client/types';
import { makeId } from '../shared/makeId';

export function makeBlankPriority(): Priority {
  return { id: makeId(), text: '', done: false };
}

// What a day without stored rows shows.
export function blankDayRows(): Priority[] {
  return [makeBlankPriority(), makeBlankPriority(), makeBlankPriority()];
}

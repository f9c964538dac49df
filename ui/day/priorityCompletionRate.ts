import type { Priority } from '../client/types';

// Share of the rows with text (blanks count as text) that are done, in whole per cent,
// halves rounded up; 0 for a day without text.
export function priorityCompletionRate(priorities: Priority[]): number {
  const withText = priorities.filter((p) => p.text !== '');
  if (withText.length === 0) return 0;
  const done = withText.filter((p) => p.done).length;
  return Math.round((done / withText.length) * 100);
}

import { describe, expect, it } from 'vitest';
import { dayKeyOf, firstOfMonth, monthGrid, monthTitle } from '@/day/calendarGrid';
import { toDateKey } from '@/shared/dates';

describe('month grid', () => {
  it('March 2026 starts on a Sunday with 31 days; February has 28 after 0 blanks', () => {
    expect(monthGrid(new Date(2026, 2, 7))).toEqual({ year: 2026, month: 2, leadingBlanks: 0, dayCount: 31 });
    expect(monthGrid(new Date(2026, 1, 14))).toEqual({ year: 2026, month: 1, leadingBlanks: 0, dayCount: 28 });
    expect(monthGrid(new Date(2026, 3, 1))).toMatchObject({ leadingBlanks: 3, dayCount: 30 });
    expect(monthGrid(new Date(2028, 1, 1))).toMatchObject({ leadingBlanks: 2, dayCount: 29 });
  });

  it('names the month and rolls the arrows over the years', () => {
    expect(monthTitle(2026, 2)).toBe('2026년 3월');
    expect(dayKeyOf(2026, 2, 7)).toBe('2026-03-07');
    expect(toDateKey(firstOfMonth(2026, 11, 1))).toBe('2027-01-01');
    expect(toDateKey(firstOfMonth(2026, 0, -1))).toBe('2025-12-01');
    expect(firstOfMonth(2026, 2, 1).getHours()).toBe(0);
  });
});

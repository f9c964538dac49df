import { describe, expect, it, vi } from 'vitest';
import { thisMonthRange, thisWeekRange } from '@/stats/ranges';

describe('thisWeekRange', () => {
  it.each([
    ['a Sunday reaches back to the Monday six days earlier', new Date(2026, 2, 8, 23, 59), ['2026-03-02', '2026-03-08']],
    ['a Monday runs to the next Sunday', new Date(2026, 2, 2, 0, 0), ['2026-03-02', '2026-03-08']],
    ['a midweek day', new Date(2026, 2, 4, 12), ['2026-03-02', '2026-03-08']],
    ['a week across a month end', new Date(2026, 3, 1), ['2026-03-30', '2026-04-05']],
    ['a week across a year end', new Date(2026, 0, 1), ['2025-12-29', '2026-01-04']],
  ])('%s', (_, now, expected) => {
    expect(thisWeekRange(now)).toEqual(expected);
  });

  it('follows the clock when no date is given', () => {
    vi.useFakeTimers({ toFake: ['Date'] });
    vi.setSystemTime(new Date(2026, 11, 31, 9));
    expect(thisWeekRange()).toEqual(['2026-12-28', '2027-01-03']);
  });
});

describe('thisMonthRange', () => {
  it.each([
    ['February of a leap year ends on the 29th', new Date(2024, 1, 15), ['2024-02-01', '2024-02-29']],
    ['February of a common year ends on the 28th', new Date(2026, 1, 28, 23), ['2026-02-01', '2026-02-28']],
    ['a month of 30 days', new Date(2026, 3, 1), ['2026-04-01', '2026-04-30']],
    ['December', new Date(2026, 11, 31), ['2026-12-01', '2026-12-31']],
  ])('%s', (_, now, expected) => {
    expect(thisMonthRange(now)).toEqual(expected);
  });

  it('follows the clock when no date is given', () => {
    vi.useFakeTimers({ toFake: ['Date'] });
    vi.setSystemTime(new Date(2024, 1, 3));
    expect(thisMonthRange()).toEqual(['2024-02-01', '2024-02-29']);
  });
});

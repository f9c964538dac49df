import { describe, expect, it, vi } from 'vitest';
import { QUOTES, quoteIndexForDay, quoteOfTheDay } from '@/frame/quotes';

describe('quote of the day', () => {
  it('has seven short Korean sayings', () => {
    expect(QUOTES).toHaveLength(7);
    for (const q of QUOTES) expect(q.text).toMatch(/[가-힣]/);
  });

  it.each([
    [1, 5],
    [2, 1],
    [3, 6],
    [4, 2],
  ])('day %d picks the row at index %d', (day, index) => {
    expect(quoteIndexForDay(day)).toBe(index);
  });

  it('only ever picks the rows 1, 2, 5 and 6', () => {
    const seen = new Set(Array.from({ length: 31 }, (_, i) => quoteIndexForDay(i + 1)));
    expect([...seen].sort()).toEqual([1, 2, 5, 6]);
  });

  it('follows the local day of the month', () => {
    vi.useFakeTimers({ toFake: ['Date'] });
    vi.setSystemTime(new Date(2026, 4, 1, 8, 0));
    expect(quoteOfTheDay()).toBe(QUOTES[5]);
    vi.setSystemTime(new Date(2026, 4, 2, 8, 0));
    expect(quoteOfTheDay()).toBe(QUOTES[1]);
  });
});

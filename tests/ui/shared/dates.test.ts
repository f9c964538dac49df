import { describe, expect, it, vi } from 'vitest';
import { formatClock, formatHeaderDate, toDateKey, todayKey, weekdayLabel } from '@/shared/dates';
import { makeId } from '@/shared/makeId';

describe('date keys and formats', () => {
  it.each([
    [new Date(2026, 2, 7), '2026-03-07', '2026. 3. 7 (토)'],
    [new Date(2026, 11, 31, 23, 59, 59), '2026-12-31', '2026. 12. 31 (목)'],
    [new Date(2027, 0, 1, 0, 0, 0), '2027-01-01', '2027. 1. 1 (금)'],
  ])('%s gives the key %s and the header %s', (date, key, header) => {
    expect(toDateKey(date)).toBe(key);
    expect(formatHeaderDate(date)).toBe(header);
  });

  it('names the weekdays from Sunday', () => {
    // 2026-03-01 is a Sunday.
    const labels = Array.from({ length: 7 }, (_, i) => weekdayLabel(new Date(2026, 2, 1 + i)));
    expect(labels).toEqual(['일', '월', '화', '수', '목', '금', '토']);
  });

  it('todayKey is the local date of now', () => {
    vi.useFakeTimers();
    vi.setSystemTime(new Date(2026, 3, 9, 0, 30));
    expect(todayKey()).toBe('2026-04-09');
  });

  it.each([
    [new Date(2026, 2, 7, 0, 5, 9), '00:05:09'],
    [new Date(2026, 2, 7, 13, 0, 0), '13:00:00'],
    [new Date(2026, 2, 7, 23, 59, 59), '23:59:59'],
    [new Date(2026, 2, 7, 9, 7, 3), '09:07:03'],
  ])('formatClock(%s) is %s on the 24-hour clock', (date, text) => {
    expect(formatClock(date)).toBe(text);
  });
});

describe('makeId', () => {
  it('is the time in base 36 followed by up to four random base-36 digits', () => {
    vi.useFakeTimers();
    vi.setSystemTime(1_772_841_600_000);
    vi.spyOn(Math, 'random').mockReturnValue(0.123456789);
    const time = (1_772_841_600_000).toString(36);
    expect(makeId()).toBe(time + (0.123456789).toString(36).substring(2, 6));
    expect(makeId()).toMatch(/^[0-9a-z]+$/);
  });

  it('gives fewer random digits when the fraction is short in base 36', () => {
    vi.spyOn(Math, 'random').mockReturnValue(0.5);
    expect(makeId().endsWith('i')).toBe(true);
  });
});

import { afterEach, describe, expect, it } from 'vitest';
import { trashDaysLeft } from '@/boards/trashDaysLeft';

const trashed = '2026-03-07 12:00:00';
const at = (iso: string) => Date.parse(iso);

describe('trashDaysLeft', () => {
  const savedTz = process.env.TZ;
  afterEach(() => {
    process.env.TZ = savedTz;
  });

  it.each([
    ['10 minutes later', '2026-03-07T12:10:00Z', 30],
    ['just under one day later', '2026-03-08T11:59:59Z', 30],
    ['exactly one day later', '2026-03-08T12:00:00Z', 29],
    ['29 days and 23 hours later', '2026-04-06T11:00:00Z', 1],
    ['30 days later', '2026-04-06T12:00:00Z', 0],
    ['45 days later', '2026-04-21T12:00:00Z', 0],
  ])('%s leaves %i days', (_when, now, left) => {
    expect(trashDaysLeft(trashed, at(now))).toBe(left);
  });

  it.each([null, ''])('%j answers 30', (value) => {
    expect(trashDaysLeft(value, at('2030-01-01T00:00:00Z'))).toBe(30);
  });

  it('reads the stored time as UTC whatever the computer\'s zone', () => {
    const answers = ['Asia/Seoul', 'America/Los_Angeles', 'UTC'].map((tz) => {
      process.env.TZ = tz;
      return trashDaysLeft(trashed, at('2026-03-08T12:00:00Z'));
    });
    expect(answers).toEqual([29, 29, 29]);
  });
});

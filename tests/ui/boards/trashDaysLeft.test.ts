import { afterEach, describe, expect, it } from 'vitest';
import { trashDaysLeft } from '@/boards/trashDaysLeft';

const trashed = '2026-03-07 12:00:00';
const at = (iso: string) => Date.parse(iso);

describe('trashDaysLeft', () => {
  const savedTz = process.env.TZ;
  afterEach(() => {
    process.env.TZ = savedTz;
  });

  const daysLeft = (left: number) => (left === 1 ? '1 day is left' : `${left} days are left`);

  const rows: [when: string, now: string, left: number][] = [
    ['10 minutes after trashing', '2026-03-07T12:10:00Z', 30],
    ['one second short of a day after trashing', '2026-03-08T11:59:59Z', 30],
    ['exactly one day after trashing', '2026-03-08T12:00:00Z', 29],
    ['29 days and 23 hours after trashing', '2026-04-06T11:00:00Z', 1],
    ['30 days after trashing', '2026-04-06T12:00:00Z', 0],
    ['45 days after trashing', '2026-04-21T12:00:00Z', 0],
  ];
  it.each(rows.map(([when, now, left]) => [`${when}, ${daysLeft(left)}`, now, left] as const))('%s', (_title, now, left) => {
    expect(trashDaysLeft(trashed, at(now))).toBe(left);
  });

  it.each([
    ['no trashing time counts as trashed just now', null],
    ['an empty trashing time counts as trashed just now', ''],
  ] as const)('%s: 30 days are left', (_title, stored) => {
    expect(trashDaysLeft(stored, at('2030-01-01T00:00:00Z'))).toBe(30);
  });

  it('reads the stored time as UTC whatever the computer\'s zone', () => {
    const answers = ['Asia/Seoul', 'America/Los_Angeles', 'UTC'].map((tz) => {
      process.env.TZ = tz;
      return trashDaysLeft(trashed, at('2026-03-08T12:00:00Z'));
    });
    expect(answers).toEqual([29, 29, 29]);
  });
});

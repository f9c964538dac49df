import { describe, expect, it } from 'vitest';
import type { Priority, TimeBlock } from '@/client/types';
import { priorityCompletionRate } from '@/day/priorityCompletionRate';
import { headerBadges, plannedTimeText } from '@/frame/headerBadges';

const row = (text: string, done = false): Priority => ({ id: text || Math.random().toString(), text, done });
const block = (startSlot: number, endSlot: number): TimeBlock => ({ id: `${startSlot}`, startSlot, endSlot, title: '', category: 'work' });

const base = { editable: true, privilegedMode: false, viewingToday: true, priorities: [] as Priority[], timeBlocks: [] as TimeBlock[] };

describe('header badges', () => {
  it.each([
    ['today, not privileged', {}, []],
    ['another date, not privileged', { editable: false, viewingToday: false }, ['조회 전용|badge badge-warning']],
    ['another date, privileged', { privilegedMode: true, viewingToday: false }, ['관리자 편집|badge badge-danger']],
    ['today, privileged', { privilegedMode: true }, []],
  ])('%s', (_what, input, expected) => {
    expect(headerBadges({ ...base, ...input }).map((b) => `${b.text}|${b.className}`)).toEqual(expected);
  });

  it.each([
    ['two with text, one done, one blank', [row('a', true), row('b'), row('')], '달성률 50%|badge badge-secondary'],
    ['all with text done', [row('a', true), row('b', true), row('')], '달성률 100%|badge badge-success'],
    ['a text of blanks counts', [row(' ', true)], '달성률 100%|badge badge-success'],
    ['one of three', [row('a', true), row('b'), row('c')], '달성률 33%|badge badge-secondary'],
    ['two of three round up', [row('a', true), row('b', true), row('c')], '달성률 67%|badge badge-secondary'],
  ])('completion: %s', (_what, priorities, expected) => {
    expect(headerBadges({ ...base, priorities }).map((b) => `${b.text}|${b.className}`)).toEqual([expected]);
  });

  it('shows no completion badge for blank rows or a read-only day', () => {
    expect(headerBadges({ ...base, priorities: [row(''), row('', true)] })).toEqual([]);
    expect(headerBadges({ ...base, editable: false, viewingToday: false, priorities: [row('a', true)] }).map((b) => b.text)).toEqual(['조회 전용']);
  });

  it.each([
    [[block(10, 11)], '30m 예정', 'badge badge-secondary'],
    [[block(10, 12), block(20, 21)], '1h30m 예정', 'badge badge-secondary'],
    [[block(0, 4)], '2h 예정', 'badge badge-secondary'],
    [[block(0, 16)], '8h 예정', 'badge badge-secondary'],
    [[block(0, 17)], '8h30m 예정', 'badge badge-danger'],
  ])('planned time of %j reads %s', (timeBlocks, text, className) => {
    expect(headerBadges({ ...base, timeBlocks })).toEqual([{ text, className }]);
  });

  it('shows no planned-time badge without blocks, also on read-only days it does', () => {
    expect(headerBadges({ ...base, timeBlocks: [] })).toEqual([]);
    expect(headerBadges({ ...base, editable: false, viewingToday: false, timeBlocks: [block(0, 2)] }).map((b) => b.text)).toEqual([
      '조회 전용',
      '1h 예정',
    ]);
  });

  it('writes minutes under an hour and whole hours without the empty part', () => {
    expect([plannedTimeText(30), plannedTimeText(60), plannedTimeText(90), plannedTimeText(1380)]).toEqual([
      '30m 예정',
      '1h 예정',
      '1h30m 예정',
      '23h 예정',
    ]);
  });

  it('completion rate is 0 without text', () => {
    expect(priorityCompletionRate([row(''), row('')])).toBe(0);
  });
});

import { describe, expect, it } from 'vitest';
import { dueReminders } from '@/day/nextBlockReminders';

const at = (hour: number, minute: number, second = 0) => new Date(2026, 2, 7, hour, minute, second);

describe('next-block reminders', () => {
  const block = (id: string, startSlot: number, title = id) => ({ id, startSlot, endSlot: startSlot + 1, title, category: 'work' });

  it('at 09:31 announces the blocks at 09:30 and 10:00 only', () => {
    const due = dueReminders(at(9, 31), [block('a', 10), block('b', 11, 'Standup'), block('c', 12), block('d', 13)], new Set());
    expect(due).toEqual([
      { key: 'b-11', title: '다음 일정: Standup', body: '09:30 시작' },
      { key: 'c-12', title: '다음 일정: c', body: '10:00 시작' },
    ]);
  });

  it('does not announce a start twice, but does a block moved to another start', () => {
    const announced = new Set(['c-12']);
    expect(dueReminders(at(10, 1), [block('c', 12)], announced)).toEqual([]);
    expect(dueReminders(at(10, 1), [block('c', 13)], announced).map((r) => r.key)).toEqual(['c-13']);
  });

  it('at 23:40 announces a block at 00:00; at 03:15 nothing', () => {
    expect(dueReminders(at(23, 40), [block('n', 40)], new Set())).toEqual([
      { key: 'n-40', title: '다음 일정: n', body: '00:00 시작' },
    ]);
    expect(dueReminders(at(3, 15), [block('x', 0), block('y', 45)], new Set())).toEqual([]);
  });
});

import { describe, expect, it } from 'vitest';
import { dayKeyOf, firstOfMonth, monthGrid, monthTitle } from '@/day/calendarGrid';
import { mergeCarryOver } from '@/day/carryOver';
import { endChoices, startChoices, withStart } from '@/day/editorChoices';
import { dueReminders } from '@/day/nextBlockReminders';
import {
  blockBackground,
  blockHeight,
  doubleClickRange,
  nowLineTop,
  resizedEnd,
  scrollOffsetForHour,
  showsTimes,
  slotAt,
  sweptRange,
} from '@/day/timeBoxGeometry';
import { toDateKey } from '@/frame/dates';

const at = (hour: number, minute: number, second = 0) => new Date(2026, 2, 7, hour, minute, second);

describe('editor choices', () => {
  it('offers every slot as a start and every later boundary up to 03:00 as an end', () => {
    expect(startChoices()).toHaveLength(46);
    expect(startChoices()[10]).toEqual({ value: 10, label: '09:00' });
    expect(endChoices(44).map((c) => c.label)).toEqual(['02:30', '03:00']);
    expect(endChoices(45)).toEqual([{ value: 46, label: '03:00' }]);
    expect(endChoices(10)[0]).toEqual({ value: 11, label: '09:30' });
  });

  it.each([
    [14, 14, 15],
    [11, 11, 12],
    [12, 12, 13],
    [0, 0, 12],
  ])('with 10-12, choosing start %d gives %d-%d', (start, expectedStart, expectedEnd) => {
    expect(withStart({ startSlot: 10, endSlot: 12, title: 't' }, start)).toEqual({
      startSlot: expectedStart,
      endSlot: expectedEnd,
      title: 't',
    });
  });
});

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

describe('carry-over merge', () => {
  const row = (id: string, text: string, done = false) => ({ id, text, done });
  const item = (text: string) => ({ id: `y-${text}`, text, done: false, sort_order: 0 });

  it('keeps today’s rows with text, appends the chosen items as new open rows, cut to five', () => {
    const merged = mergeCarryOver([row('t', 'today', true), row('e1', ''), row('e2', '')], ['a', 'b', 'c', 'd'].map(item));
    expect(merged.map((r) => [r.text, r.done])).toEqual([
      ['today', true],
      ['a', false],
      ['b', false],
      ['c', false],
      ['d', false],
    ]);
    expect(merged[0].id).toBe('t');
    expect(merged.slice(1).every((r) => !r.id.startsWith('y-') && !('sort_order' in r))).toBe(true);
  });

  it('five rows with text stay as they are', () => {
    const five = ['1', '2', '3', '4', '5'].map((t) => row(t, t));
    expect(mergeCarryOver(five, [item('late')])).toEqual(five);
  });

  it('pads to three rows with blanks', () => {
    const merged = mergeCarryOver([row('e1', ''), row('e2', ''), row('e3', '')], [item('only')]);
    expect(merged.map((r) => r.text)).toEqual(['only', '', '']);
    expect(new Set(merged.map((r) => r.id)).size).toBe(3);
    expect(merged.some((r) => ['e1', 'e2', 'e3'].includes(r.id))).toBe(false);
  });
});

describe('time box geometry', () => {
  it('places the current-time line by hour and minute, with none in the hour 3', () => {
    expect(nowLineTop(at(14, 10))).toBeCloseTo(569.33, 2);
    expect(nowLineTop(at(9, 45))).toBe(322);
    expect(nowLineTop(at(4, 0))).toBe(0);
    expect(nowLineTop(at(3, 20))).toBeNull();
  });

  it('scrolls to 100 px above the current hour, never above the top', () => {
    expect(scrollOffsetForHour(9)).toBe(5 * 2 * 28 - 100);
    expect(scrollOffsetForHour(5)).toBe(0);
    expect(scrollOffsetForHour(3)).toBeNull();
  });

  it('maps a pointer to a slot within 0 … 45', () => {
    expect(slotAt(100 + 10 * 28 + 5, 100)).toBe(10);
    expect(slotAt(50, 100)).toBe(0);
    expect(slotAt(100 + 60 * 28, 100)).toBe(45);
  });

  it('sweeps in either direction to the same block and clamps a double-click at the end', () => {
    expect(sweptRange(10, 13)).toEqual({ startSlot: 10, endSlot: 14 });
    expect(sweptRange(13, 10)).toEqual({ startSlot: 10, endSlot: 14 });
    expect(doubleClickRange(10)).toEqual({ startSlot: 10, endSlot: 12 });
    expect(doubleClickRange(45)).toEqual({ startSlot: 45, endSlot: 46 });
  });

  it('keeps a resized block at least one slot long and inside the grid', () => {
    expect(resizedEnd(20, 5)).toBe(21);
    expect(resizedEnd(20, 45)).toBe(46);
    expect(resizedEnd(20, 24)).toBe(25);
  });

  it('sizes blocks and shows times from two slots on', () => {
    expect(blockHeight(10, 11)).toBe(26);
    expect(blockHeight(10, 12)).toBe(54);
    expect(blockHeight(10, 10)).toBe(14);
    expect(showsTimes(26)).toBe(false);
    expect(showsTimes(54)).toBe(true);
  });

  it('tints a block more strongly in the dark theme', () => {
    expect(blockBackground('#F0997B', true)).toBe('#F0997B55');
    expect(blockBackground('#F0997B', false)).toBe('#F0997B33');
  });
});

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

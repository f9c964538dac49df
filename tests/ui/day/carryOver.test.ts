import { describe, expect, it } from 'vitest';
import { mergeCarryOver } from '@/day/carryOver';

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

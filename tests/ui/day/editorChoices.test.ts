import { describe, expect, it } from 'vitest';
import { endChoices, startChoices, withStart } from '@/day/editorChoices';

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

import { describe, expect, it } from 'vitest';
import { CATEGORIES, categoryOf } from '@/day/categories';
import { priorityCompletionRate } from '@/day/priorityCompletionRate';
import { blockMinutes, SLOT_COUNT, SLOT_HOURS, slotLabel, slotOfTime } from '@/day/slots';

describe('the slot grid', () => {
  it('runs 04:00 to 03:00 over 46 half hours without the hour 3', () => {
    expect(SLOT_HOURS).toEqual([4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 0, 1, 2]);
    expect(SLOT_COUNT).toBe(46);
  });

  it.each([
    [0, '04:00'],
    [1, '04:30'],
    [21, '14:30'],
    [39, '23:30'],
    [40, '00:00'],
    [45, '02:30'],
    [46, '03:00'],
  ])('slotLabel(%d) is %s', (k, label) => {
    expect(slotLabel(k)).toBe(label);
  });

  it.each([
    [4, 0, 0],
    [9, 31, 11],
    [9, 29, 10],
    [23, 40, 39],
    [0, 0, 40],
    [2, 59, 45],
    [3, 0, null],
    [3, 59, null],
  ])('the moment %d:%d lies in slot %s', (hour, minute, slot) => {
    expect(slotOfTime(hour, minute)).toBe(slot);
  });

  it('a block from 44 to 46 lasts 60 minutes', () => {
    expect(blockMinutes({ startSlot: 44, endSlot: 46 })).toBe(60);
  });
});

describe('categories', () => {
  it('keeps the six ids, labels and colours in legend order', () => {
    expect(CATEGORIES.map((c) => [c.id, c.label, c.color])).toEqual([
      ['work', '업무', '#85B7EB'],
      ['meeting', '회의', '#F0997B'],
      ['personal', '개인', '#97C459'],
      ['study', '학습', '#ED93B1'],
      ['health', '건강', '#FAC775'],
      ['etc', '기타', '#AFA9EC'],
    ]);
  });

  it('draws an unknown category as work', () => {
    expect(categoryOf('gardening').id).toBe('work');
    expect(categoryOf('health').color).toBe('#FAC775');
  });
});

describe('priorityCompletionRate', () => {
  const rows = (spec: string) =>
    [...spec].map((c, i) => ({ id: String(i), text: c === '_' ? '' : c === ' ' ? '   ' : 'x', done: c === 'D' || c === '_' }));

  it.each([
    ['', 0],
    ['___', 0],
    ['Do_', 50],
    ['Doo', 33],
    ['DDo', 67],
    ['Doooooo' + 'o', 13],
    ['DDDDDooo', 63],
    [' ', 0],
    ['D ', 50],
  ])('rows %j give %d', (spec, rate) => {
    expect(priorityCompletionRate(rows(spec))).toBe(rate);
  });
});

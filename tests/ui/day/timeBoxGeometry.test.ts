import { describe, expect, it } from 'vitest';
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

const at = (hour: number, minute: number, second = 0) => new Date(2026, 2, 7, hour, minute, second);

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

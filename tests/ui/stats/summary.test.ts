import { describe, expect, it } from 'vitest';
import {
  barColor,
  barHeight,
  categoryLook,
  DAY_LABEL_WIDTH,
  dayLabelStep,
  hoursOf,
  monthDay,
  rateLabel,
  rateLabelLine,
  sharePercent,
  summarize,
} from '@/stats/summary';
import { day } from './records';

describe('summarize', () => {
  it('is all zeros without records', () => {
    expect(summarize([])).toEqual({ averageRate: 0, activeDays: 0, blockTotal: 0, categorySums: [], minuteTotal: 0 });
  });

  it('averages every recorded day, rounding halves upward, and adds the blocks', () => {
    expect(summarize([day('2026-03-02', 100, 2), day('2026-03-03', 50, 1), day('2026-03-04', 0, 4)])).toMatchObject({
      averageRate: 50,
      activeDays: 3,
      blockTotal: 7,
    });
    expect(summarize([day('2026-03-02', 50), day('2026-03-03', 51)]).averageRate).toBe(51);
    expect(summarize([day('2026-03-02', 33.33333333333333), day('2026-03-03', null)]).averageRate).toBe(17);
  });

  it('sums minutes per category in the order the ids are first met', () => {
    const summary = summarize([
      day('2026-03-02', 0, 2, [
        { category: 'meeting', minutes: 30 },
        { category: 'work', minutes: 60 },
      ]),
      day('2026-03-03', 0, 2, [
        { category: 'x', minutes: 30 },
        { category: 'work', minutes: 30 },
      ]),
    ]);
    expect(summary.categorySums).toEqual([
      { category: 'meeting', minutes: 30 },
      { category: 'work', minutes: 90 },
      { category: 'x', minutes: 30 },
    ]);
    expect(summary.minuteTotal).toBe(150);
  });
});

describe('figures of one record', () => {
  it.each([
    [100, '100%', 140, 'var(--text-success)'],
    [50, '50%', 70, 'var(--accent)'],
    [0, '0%', 4, 'var(--accent)'],
    [1, '1%', 4, 'var(--accent)'],
    [99.6, '100%', 139.44, 'var(--accent)'],
    [12.5, '13%', 17.5, 'var(--accent)'],
  ])('rate %s: label %s, bar %s px, colour %s', (rate, label, height, color) => {
    const record = day('2026-03-07', rate);
    expect(rateLabel(record)).toBe(label);
    expect(barHeight(record)).toBeCloseTo(height, 10);
    expect(barColor(record)).toBe(color);
  });

  it('shows the month and day of the date', () => {
    expect(monthDay('2026-03-07')).toBe('03-07');
  });
});

describe('hours and categories', () => {
  it.each([
    [90, 1.5],
    [100, 1.7],
    [30, 0.5],
    [0, 0],
    [1, 0],
    [3, 0.1],
  ])('%s minutes are %s h', (minutes, hours) => {
    expect(hoursOf(minutes)).toBe(hours);
  });

  it('takes label and colour from the category table, and shows an unknown id as it is', () => {
    expect(categoryLook('work')).toEqual({ label: '업무', color: '#85B7EB' });
    expect(categoryLook('x')).toEqual({ label: 'x', color: 'var(--text-tertiary)' });
  });

  it('gives each category its share of the total in per cent', () => {
    expect(sharePercent(90, 120)).toBe(75);
    expect(sharePercent(30, 120)).toBe(25);
    expect(sharePercent(0, 0)).toBe(0);
  });
});

describe('dayLabelStep', () => {
  it.each([
    // row width, columns, gap, step
    [0, 31, 4, 1],
    [500, 7, 4, 1],
    [514, 31, 4, 3],
    [332, 31, 4, 4],
    [1200, 31, 4, 1],
    [300, 1, 4, 1],
  ])('a row of %i px with %i columns and %i px gaps labels every %i. day', (width, columns, gap, step) => {
    expect(dayLabelStep(width, columns, gap)).toBe(step);
  });
});

describe('rateLabelLine', () => {
  it.each([
    // index, lines, line
    [0, 1, 0],
    [5, 1, 0],
    [0, 3, 0],
    [1, 3, 1],
    [2, 3, 2],
    [3, 3, 0],
    [30, 4, 2],
    [7, 0, 0],
  ])('puts day %i of a chart with %i lines on line %i', (index, lines, line) => {
    expect(rateLabelLine(index, lines)).toBe(line);
  });

  // Every day of a month keeps its rate, and no two rates drawn DAY_LABEL_WIDTH wide around
  // their column's centre, one label line high, ever meet.
  it.each([
    [514, 31],
    [332, 31],
    [250, 31],
    [1076, 31],
    [514, 28],
    [300, 7],
  ])('a row of %i px with %i days shows every rate, none touching another', (width, days) => {
    const gap = 4;
    const lines = dayLabelStep(width, days, gap);
    const columnWidth = (width - gap * (days - 1)) / days;
    const boxes = Array.from({ length: days }, (_, i) => {
      const centre = i * (columnWidth + gap) + columnWidth / 2;
      return { left: centre - DAY_LABEL_WIDTH / 2, right: centre + DAY_LABEL_WIDTH / 2, line: rateLabelLine(i, lines) };
    });
    for (let a = 0; a < days; a++) {
      for (let b = a + 1; b < days; b++) {
        const meet = boxes[a].line === boxes[b].line && boxes[a].right > boxes[b].left + 1e-9;
        expect(meet, `days ${a} and ${b} on line ${boxes[a].line}`).toBe(false);
      }
    }
    expect(new Set(boxes.map((b) => b.line)).size).toBe(lines);
  });
});

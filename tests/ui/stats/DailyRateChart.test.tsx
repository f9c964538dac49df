import { act, render } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { DailyRateChart } from '@/stats/DailyRateChart';
import { FakeResizeObserver } from '../support/fakeResizeObserver';
import { day } from './records';

// Rates of 100, 50 and 0 in turn: bars of three heights, so rates left on their bars
// would stand at three heights, never on lines of their own.
const month = Array.from({ length: 31 }, (_, i) => day(`2026-03-${String(i + 1).padStart(2, '0')}`, [100, 50, 0][i % 3]));
const week = month.slice(1, 8);

function drawAt(records: typeof month, width: number) {
  const { container } = render(<DailyRateChart records={records} />);
  act(() => FakeResizeObserver.resize(width));
  const columns = [...container.querySelectorAll<HTMLElement>('[data-day-column]')];
  const rates = columns.map((c) => c.querySelector<HTMLElement>('[data-rate-label]')!);
  return {
    alignItems: columns[0].parentElement!.style.alignItems,
    // Which days show their date.
    dates: columns.flatMap((c, i) => (c.querySelector<HTMLElement>('[data-date-label]')!.style.visibility === 'visible' ? [i] : [])),
    // The line of each rate in the band (its offset in label lines), or null when it
    // stands on its own bar.
    lines: rates.map((r) => (r.parentElement === r.closest('[data-day-column]') ? null : parseFloat(r.style.marginTop || '0') / 16)),
    bands: rates.map((r) => r.parentElement!.style.height),
    texts: rates.map((r) => r.textContent),
  };
}

const every = (step: number, count: number) => Array.from({ length: count }, (_, i) => i).filter((i) => i % step === 0);

describe('DailyRateChart at the widths of its card', () => {
  beforeEach(() => {
    FakeResizeObserver.all = [];
    vi.stubGlobal('ResizeObserver', FakeResizeObserver);
  });

  afterEach(() => {
    vi.unstubAllGlobals();
  });

  // Columns share the row with 4 px gaps; a date needs 34 px, so a row of 31 days labels
  // every day from 1,050 px, every second day from 523 px, every third from 348 px.
  it.each([
    // records, row width, step, band
    ['a month', 1200, 1, false],
    ['a month', 1050, 1, false],
    ['a month', 1049, 2, true],
    ['a month', 760, 2, true],
    ['a month', 523, 2, true],
    ['a month', 522, 3, true],
    ['a month', 348, 3, true],
    ['a month', 332, 4, true],
    ['a week', 300, 1, false],
    ['a week', 200, 2, true],
  ] as const)('%s in a row of %i px: a date every %i columns, the rates in a band: %s', (records, width, step, band) => {
    const shown = drawAt(records === 'a month' ? month : week, width);
    const count = records === 'a month' ? 31 : 7;
    expect(shown.dates).toEqual(every(step, count));
    expect(shown.texts).toEqual((records === 'a month' ? month : week).map((r) => `${r.completionRate}%`));
    if (band) {
      // Every rate stays, on line i mod step of a band as high as those lines.
      expect(shown.alignItems).toBe('stretch');
      expect(shown.lines).toEqual(Array.from({ length: count }, (_, i) => i % step));
      expect(new Set(shown.bands)).toEqual(new Set([`${step * 16}px`]));
    } else {
      expect(shown.alignItems).toBe('flex-end');
      expect(shown.lines).toEqual(Array(count).fill(null));
    }
  });

  it('labels every day and keeps the rates on their bars while its width is unknown', () => {
    const { container } = render(<DailyRateChart records={month} />);
    const columns = [...container.querySelectorAll<HTMLElement>('[data-day-column]')];
    expect(columns[0].parentElement!.style.alignItems).toBe('flex-end');
    expect(columns.every((c) => c.querySelector<HTMLElement>('[data-date-label]')!.style.visibility === 'visible')).toBe(true);
  });
});

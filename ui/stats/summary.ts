import type { DayStats } from '../client/types';
import { CATEGORIES } from '../day/categories';

export interface CategorySum {
  category: string;
  minutes: number;
}

export interface StatsSummary {
  averageRate: number;
  activeDays: number;
  blockTotal: number;
  categorySums: CategorySum[];
  minuteTotal: number;
}

// A rate the core could not write as a number arrives as null and counts as 0.
const rateOf = (record: DayStats): number => record.completionRate ?? 0;

// Every recorded day counts towards the average, also one with no text at all.
export function summarize(records: readonly DayStats[]): StatsSummary {
  const sums = new Map<string, number>();
  let blockTotal = 0;
  let rateSum = 0;
  for (const record of records) {
    rateSum += rateOf(record);
    blockTotal += record.timeBlocksCount;
    for (const entry of record.categoryMinutes) {
      sums.set(entry.category, (sums.get(entry.category) ?? 0) + entry.minutes);
    }
  }
  const categorySums = Array.from(sums, ([category, minutes]) => ({ category, minutes }));
  return {
    averageRate: records.length === 0 ? 0 : Math.round(rateSum / records.length),
    activeDays: records.length,
    blockTotal,
    categorySums,
    minuteTotal: categorySums.reduce((total, sum) => total + sum.minutes, 0),
  };
}

// Hours with one decimal: 90 minutes are 1.5, 100 are 1.7.
export function hoursOf(minutes: number): number {
  return Math.round(minutes / 6) / 10;
}

export function rateLabel(record: DayStats): string {
  return `${Math.round(rateOf(record))}%`;
}

export function barHeight(record: DayStats): number {
  return Math.max(4, (rateOf(record) / 100) * 140);
}

// Only a day finished completely is drawn as a success; 99.6 % still rounds to a label of 100 %.
export function barColor(record: DayStats): string {
  return rateOf(record) === 100 ? 'var(--text-success)' : 'var(--accent)';
}

export function monthDay(date: string): string {
  return date.slice(5);
}

export interface CategoryLook {
  label: string;
  color: string;
}

// Unlike the time box, ids the table lacks are shown as they are, in a neutral colour.
export function categoryLook(id: string): CategoryLook {
  const known = CATEGORIES.find((c) => c.id === id);
  return known ? { label: known.label, color: known.color } : { label: id, color: 'var(--text-tertiary)' };
}

export function sharePercent(minutes: number, total: number): number {
  return total > 0 ? (minutes / total) * 100 : 0;
}

// Room one label of the chart needs ("100%" or "03-07" at the small text size, with air).
export const DAY_LABEL_WIDTH = 34;

// Every how many day columns a label fits when the columns share `rowWidth` equally: a
// full month in a narrow card labels every second or third day instead of letting the
// labels run into each other. An unknown width labels every day.
export function dayLabelStep(rowWidth: number, columns: number, gap: number): number {
  if (rowWidth <= 0 || columns <= 0) return 1;
  const columnWidth = (rowWidth - gap * (columns - 1)) / columns;
  return Math.max(1, Math.ceil(DAY_LABEL_WIDTH / Math.max(columnWidth + gap, 1)));
}

// Where the dates thin out, no rate may go missing: the rates are staggered over as many
// lines as the dates skip columns, day i on line i mod lines, so two rates on one line
// are always `lines` columns apart, as far as two shown dates are.
export function rateLabelLine(index: number, lines: number): number {
  return index % Math.max(1, lines);
}

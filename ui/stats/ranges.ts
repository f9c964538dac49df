import { toDateKey } from '../shared/dates';

export type StatsRange = [start: string, end: string];

// Both ranges follow the calendar of the machine's clock, never the planner's viewed
// date: the statistics are about the present week or month.
export function thisWeekRange(now: Date = new Date()): StatsRange {
  const sinceMonday = (now.getDay() + 6) % 7;
  const start = new Date(now.getFullYear(), now.getMonth(), now.getDate() - sinceMonday);
  const end = new Date(start.getFullYear(), start.getMonth(), start.getDate() + 6);
  return [toDateKey(start), toDateKey(end)];
}

export function thisMonthRange(now: Date = new Date()): StatsRange {
  const first = new Date(now.getFullYear(), now.getMonth(), 1);
  // Day 0 of the next month is the last day of this one, leap years included.
  const last = new Date(now.getFullYear(), now.getMonth() + 1, 0);
  return [toDateKey(first), toDateKey(last)];
}

import { commandClient } from '../client/commandClient';
import type { DayStats } from '../client/types';
import { reportError } from '../shared/reportError';
import { thisMonthRange, thisWeekRange } from './ranges';

export type StatsPeriod = 'week' | 'month';

// Answers null when the load failed, so that the caller keeps the records it had.
export async function loadStats(period: StatsPeriod): Promise<DayStats[] | null> {
  const [startDate, endDate] = period === 'week' ? thisWeekRange() : thisMonthRange();
  try {
    return await commandClient.getStats(startDate, endDate);
  } catch (error) {
    reportError('Failed to load stats:', error);
    return null;
  }
}

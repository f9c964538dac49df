import type { CategoryMinutes, DayStats } from '@/client/types';

export function day(date: string, completionRate: number | null, timeBlocksCount = 0, categoryMinutes: CategoryMinutes[] = []): DayStats {
  return { date, totalPriorities: 3, donePriorities: 0, completionRate, timeBlocksCount, categoryMinutes };
}

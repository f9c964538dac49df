import type { Priority, TimeBlock } from '../client/types';
import { priorityCompletionRate } from '../day/priorityCompletionRate';
import { blockMinutes } from '../day/slots';

export interface Badge {
  text: string;
  className: string;
}

const PLANNED_MINUTES_WARNING = 480;

export function plannedMinutes(blocks: TimeBlock[]): number {
  return blocks.reduce((sum, block) => sum + blockMinutes(block), 0);
}

export function plannedTimeText(minutes: number): string {
  const hours = Math.floor(minutes / 60);
  const rest = minutes % 60;
  return `${hours >= 1 ? `${hours}h` : ''}${rest !== 0 ? `${rest}m` : ''} 예정`;
}

export interface HeaderBadgeInput {
  editable: boolean;
  privilegedMode: boolean;
  viewingToday: boolean;
  priorities: Priority[];
  timeBlocks: TimeBlock[];
}

// The header's status badges, in the order they are drawn.
export function headerBadges({ editable, privilegedMode, viewingToday, priorities, timeBlocks }: HeaderBadgeInput): Badge[] {
  const badges: Badge[] = [];
  if (!editable) badges.push({ text: '조회 전용', className: 'badge badge-warning' });
  if (privilegedMode && !viewingToday) badges.push({ text: '관리자 편집', className: 'badge badge-danger' });
  if (editable && priorities.some((p) => p.text !== '')) {
    const rate = priorityCompletionRate(priorities);
    badges.push({ text: `달성률 ${rate}%`, className: rate === 100 ? 'badge badge-success' : 'badge badge-secondary' });
  }
  const minutes = plannedMinutes(timeBlocks);
  if (minutes > 0) {
    badges.push({
      text: plannedTimeText(minutes),
      className: minutes > PLANNED_MINUTES_WARNING ? 'badge badge-danger' : 'badge badge-secondary',
    });
  }
  return badges;
}

import { describe, expect, it } from 'vitest';
import type { BrainDumpItem, KanbanBoard, KanbanItem } from '@/client/types';
import { itemHits, paletteRows, type PaletteCommand } from '@/frame/paletteRows';

const noop = () => {};
const base: PaletteCommand[] = ['오늘로 이동', '새 타임블록', '통계', '플래너'].map((label) => ({ label, action: noop }));

const note = (text: string, description = ''): BrainDumpItem => ({
  id: text,
  text,
  done: false,
  description,
  attachments: '[]',
  createdAt: '2026-03-07 00:00:00',
});
const card = (text: string, columnName: string, description = ''): KanbanItem => ({
  id: text,
  text,
  columnName,
  sortOrder: 0,
  description,
  attachments: '[]',
  createdAt: '2026-03-07 00:00:00',
});

const board: KanbanBoard = {
  backlog: [card('주간 통계 정리', 'backlog')],
  ready: [card('Report', 'ready', '통계 in description only')],
  inProgress: [],
  review: [card('통계 검토', 'review')],
  done: [card('월간 통계', 'done')],
};
const notes = [note('통계 보기'), note('Shopping', '통계 in the note description'), note('무관한 메모')];

const rows = (query: string) =>
  paletteRows(query, base, itemHits(query, notes, board, noop)).map((r) => `${r.label}${r.description ? ` [${r.description}]` : ''}`);

describe('palette rows', () => {
  it.each(['', '   ', '\t'])('a blank query %j lists the four base commands', (query) => {
    expect(rows(query)).toEqual(['오늘로 이동', '새 타임블록', '통계', '플래너']);
  });

  it('"통계" lists the base command, then notes by text or description, then cards by text, column by column', () => {
    expect(rows('통계')).toEqual([
      '통계',
      '통계 보기 [Brain Dump]',
      'Shopping [Brain Dump]',
      '주간 통계 정리 [Kanban]',
      '통계 검토 [Kanban]',
      '월간 통계 [Kanban]',
    ]);
  });

  it('never lists more than five item hits', () => {
    const many = Array.from({ length: 8 }, (_, i) => note(`통계 ${i}`));
    expect(itemHits('통계', many, board, noop).map((h) => h.label)).toEqual(['통계 0', '통계 1', '통계 2', '통계 3', '통계 4']);
  });

  it('a blank before the words is part of the query', () => {
    expect(rows(' 통계')).toEqual(['주간 통계 정리 [Kanban]', '월간 통계 [Kanban]']);
  });

  it('matches case-insensitively', () => {
    expect(rows('SHOP')).toEqual(['Shopping [Brain Dump]']);
    expect(rows('report')).toEqual(['Report [Kanban]']);
  });

  it('does not search a card description', () => {
    expect(rows('description only')).toEqual([]);
  });

  it('an item hit switches to the planner through its action', () => {
    let opened = 0;
    const [hit] = itemHits('Shopping', notes, board, () => opened++);
    hit.action();
    expect(opened).toBe(1);
  });
});

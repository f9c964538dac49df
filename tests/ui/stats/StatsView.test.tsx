import { act, fireEvent, render, screen } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import type { DayStats } from '@/client/types';
import { StatsView } from '@/stats/StatsView';
import { installInvoke } from '../support/invoke';
import { day } from './records';

function deferred<T>() {
  let resolve: (value: T) => void = () => {};
  let reject: (error: unknown) => void = () => {};
  const promise = new Promise<T>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}

const cardValues = () => Array.from(document.querySelectorAll('[data-stat-value]')).map((v) => v.textContent);
const cardLabels = () => Array.from(document.querySelectorAll('.stat-card')).map((c) => c.lastElementChild!.textContent);
const periodButtons = () => screen.getAllByRole('button').map((b) => `${b.textContent}|${b.className}`);

// Tuesday, 3 March 2026: the week runs from 2 to 8 March.
function atTuesday() {
  vi.useFakeTimers({ toFake: ['Date'] });
  vi.setSystemTime(new Date(2026, 2, 3, 10));
}

async function renderWith(answer: (args: Record<string, unknown>) => unknown) {
  const invoke = installInvoke({ get_stats: answer });
  render(<StatsView />);
  await act(async () => {});
  return invoke;
}

describe('StatsView', () => {
  it('loads this week on mount, showing the loading text until the answer comes', async () => {
    atTuesday();
    const pending = deferred<DayStats[]>();
    const invoke = installInvoke({ get_stats: () => pending.promise });
    render(<StatsView />);
    expect(screen.getByText('로딩 중...')).toBeTruthy();
    expect(periodButtons()).toEqual(['이번 주|planner-btn primary', '이번 달|planner-btn']);
    expect(invoke.mock.calls.map((c) => [c[0], c[1]])).toEqual([['get_stats', { startDate: '2026-03-02', endDate: '2026-03-08' }]]);
    await act(async () => pending.resolve([]));
    expect(screen.queryByText('로딩 중...')).toBeNull();
    expect(screen.getByText('해당 기간에 데이터가 없습니다.')).toBeTruthy();
    expect(document.querySelectorAll('.stat-card')).toHaveLength(0);
  });

  it('switches to this month and back, and a click on the shown period loads nothing', async () => {
    atTuesday();
    const invoke = await renderWith(() => []);
    fireEvent.click(screen.getByText('이번 주'));
    await act(async () => {});
    expect(invoke).toHaveBeenCalledTimes(1);
    fireEvent.click(screen.getByText('이번 달'));
    await act(async () => {});
    expect(periodButtons()).toEqual(['이번 주|planner-btn', '이번 달|planner-btn primary']);
    fireEvent.click(screen.getByText('이번 주'));
    await act(async () => {});
    expect(invoke.mock.calls.map((c) => c[1])).toEqual([
      { startDate: '2026-03-02', endDate: '2026-03-08' },
      { startDate: '2026-03-01', endDate: '2026-03-31' },
      { startDate: '2026-03-02', endDate: '2026-03-08' },
    ]);
  });

  it('shows the cards and one bar per day, and no category block without minutes', async () => {
    await renderWith(() => [day('2026-03-02', 100, 2), day('2026-03-03', 50, 1), day('2026-03-04', 0, 0)]);
    expect(cardValues()).toEqual(['50%', '3', '3']);
    expect(cardLabels()).toEqual(['평균 달성률', '활동 일수', '타임블록']);
    expect((document.querySelector('[data-stat-value]') as HTMLElement).style.color).toBe('var(--accent)');
    expect((document.querySelectorAll('[data-stat-value]')[1] as HTMLElement).style.color).toBe('var(--text-primary)');
    expect(screen.getByText('일별 달성률')).toBeTruthy();
    const columns = Array.from(document.querySelectorAll('[data-day-column]'));
    expect(columns.map((c) => c.textContent)).toEqual(['100%03-02', '50%03-03', '0%03-04']);
    const bars = Array.from(document.querySelectorAll<HTMLElement>('[data-bar]'));
    expect(bars.map((b) => [b.style.height, b.style.background])).toEqual([
      ['140px', 'var(--text-success)'],
      ['70px', 'var(--accent)'],
      ['4px', 'var(--accent)'],
    ]);
    expect(screen.queryByText('카테고리별 시간 배분')).toBeNull();
    const grid = screen.getByText('일별 달성률').parentElement!.parentElement as HTMLElement;
    expect(grid.style.gridTemplateColumns).toBe('minmax(0, 1fr)');
  });

  it('splits the planned time by category with shares, tooltips and hours', async () => {
    await renderWith(() => [
      day('2026-03-02', 0, 3, [
        { category: 'work', minutes: 60 },
        { category: 'meeting', minutes: 30 },
      ]),
      day('2026-03-03', 0, 2, [{ category: 'work', minutes: 30 }]),
    ]);
    const grid = screen.getByText('일별 달성률').parentElement!.parentElement as HTMLElement;
    expect(grid.style.gridTemplateColumns).toBe('minmax(0, 1fr) minmax(0, 1fr)');
    expect(screen.getByText('카테고리별 시간 배분')).toBeTruthy();
    const segments = Array.from(document.querySelectorAll<HTMLElement>('[data-segment]'));
    expect(segments.map((s) => [s.dataset.segment, s.style.width, s.title])).toEqual([
      ['work', '75%', '업무: 1.5h'],
      ['meeting', '25%', '회의: 0.5h'],
    ]);
    expect(Array.from(document.querySelectorAll('[data-legend]')).map((l) => l.textContent)).toEqual(['업무1.5h', '회의0.5h']);
  });

  it('draws a category the table lacks in the tertiary colour under its id', async () => {
    await renderWith(() => [day('2026-03-02', 0, 1, [{ category: 'x', minutes: 100 }])]);
    const segment = document.querySelector<HTMLElement>('[data-segment="x"]')!;
    expect(segment.title).toBe('x: 1.7h');
    expect(segment.style.background).toBe('var(--text-tertiary)');
    const swatch = document.querySelector<HTMLElement>('[data-legend="x"] [data-swatch]')!;
    expect(swatch.style.background).toBe('var(--text-tertiary)');
    expect(document.querySelector('[data-legend="x"]')!.textContent).toBe('x1.7h');
  });

  it('keeps the earlier figures when a load fails, and writes the failure to the console', async () => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    let fail = false;
    await renderWith(() => (fail ? Promise.reject('database is locked') : [day('2026-03-02', 80, 4)]));
    expect(cardValues()).toEqual(['80%', '1', '4']);
    fail = true;
    fireEvent.click(screen.getByText('이번 달'));
    await act(async () => {});
    expect(cardValues()).toEqual(['80%', '1', '4']);
    expect(error).toHaveBeenCalledWith('Failed to load stats:', 'database is locked');
  });

  it('shows the empty-period text when the first load fails', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    await renderWith(() => Promise.reject('no such table: day_index'));
    expect(screen.getByText('해당 기간에 데이터가 없습니다.')).toBeTruthy();
  });

  it('ignores the answer of a load that a newer period overtook', async () => {
    const week = deferred<DayStats[]>();
    const answers = [week.promise, Promise.resolve([day('2026-03-05', 40, 1)])];
    installInvoke({ get_stats: () => answers.shift() });
    render(<StatsView />);
    fireEvent.click(screen.getByText('이번 달'));
    await act(async () => {});
    expect(cardValues()).toEqual(['40%', '1', '1']);
    await act(async () => week.resolve([day('2026-03-02', 100, 9)]));
    expect(cardValues()).toEqual(['40%', '1', '1']);
  });
});

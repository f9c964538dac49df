import { act, fireEvent, render, screen } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { useDayStore } from '@/day/useDayStore';
import { App } from '@/frame/App';
import { toDateKey } from '@/shared/dates';
import { useSettingsStore } from '@/shared/useSettingsStore';
import { useViewStore } from '@/shared/useViewStore';
import { emptyBoards, emptyDay, installInvoke, type Handler } from '../support/invoke';

function deferred() {
  let resolve: (value: unknown) => void = () => {};
  const promise = new Promise((r) => (resolve = r));
  return { promise, resolve };
}

const startup = (extra: Record<string, Handler> = {}) =>
  installInvoke({
    ...emptyDay(),
    ...emptyBoards(),
    get_dates_with_data: () => [],
    get_incomplete_priorities: () => [],
    ...extra,
  });

describe('App', () => {
  it('starts the four loads in order, asking for yesterday\'s unfinished priorities last', async () => {
    vi.useFakeTimers({ toFake: ['Date'] });
    vi.setSystemTime(new Date(2026, 2, 1, 8, 0));
    const invoke = startup();
    render(<App />);
    await act(async () => {});
    expect(invoke.mock.calls.map((c) => [c[0], c[1]])).toEqual([
      ['get_priorities', { date: '2026-03-01' }],
      ['get_time_blocks', { date: '2026-03-01' }],
      ['get_brain_dump_items', {}],
      ['get_kanban_items', {}],
      ['get_dates_with_data', {}],
      ['get_incomplete_priorities', { date: '2026-02-28' }],
    ]);
  });

  it('shows the loading screen without a sidebar until both the day and the boards are loaded', async () => {
    const boards = deferred();
    startup({ get_brain_dump_items: () => boards.promise });
    render(<App />);
    await act(async () => {});
    expect(screen.getByText('Quelmora')).toBeTruthy();
    expect(screen.getByText('로딩 중...')).toBeTruthy();
    expect(document.querySelector('.app-sidebar')).toBeNull();
    expect(document.documentElement.hasAttribute('data-theme')).toBe(false);
    await act(async () => boards.resolve([]));
    expect(screen.queryByText('로딩 중...')).toBeNull();
    expect(document.querySelector('.app-shell > .app-sidebar')).not.toBeNull();
    expect(document.querySelector('.app-shell > .app-main > .app-header')).not.toBeNull();
  });

  it('ends the loading screen when the loads fail', async () => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    startup({
      get_priorities: () => Promise.reject('no such table: priorities'),
      get_kanban_items: () => Promise.reject('disk I/O error'),
    });
    render(<App />);
    await act(async () => {});
    expect(document.querySelector('.app-shell')).not.toBeNull();
    expect(error).toHaveBeenCalledWith('Failed to load day:', 'no such table: priorities');
    expect(error).toHaveBeenCalledWith('Failed to load persistent data:', 'disk I/O error');
  });

  it('draws the planner grid with its column template, and the statistics or settings view in its place', async () => {
    startup({ get_stats: () => [] });
    render(<App />);
    await act(async () => {});
    const grid = document.querySelector('.planner-grid') as HTMLElement;
    expect(grid.style.gridTemplateColumns).toBe('260px auto minmax(200px, 1fr) minmax(300px, 1.2fr)');
    expect(Array.from(grid.children).map((c) => c.className)).toEqual(['planner-col', 'resize-handle', 'planner-col', 'planner-col']);
    await act(async () => useViewStore.getState().setTab('stats'));
    expect(document.querySelector('.planner-grid')).toBeNull();
    expect(document.querySelector('.app-main')!.children).toHaveLength(2);
    expect(document.querySelector('.stats-view')).not.toBeNull();
    act(() => useViewStore.getState().setTab('settings'));
    expect(document.querySelector('.stats-view')).toBeNull();
    expect(document.querySelector('.settings-view')).not.toBeNull();
  });

  it('drags the divider within the limits and stores the width', async () => {
    Object.defineProperty(window, 'innerWidth', { configurable: true, value: 1200 });
    startup();
    render(<App />);
    await act(async () => {});
    const handle = document.querySelector('.resize-handle')!;
    const grid = () => (document.querySelector('.planner-grid') as HTMLElement).style.gridTemplateColumns;
    fireEvent.pointerDown(handle, { clientX: 300 });
    fireEvent.pointerMove(window, { clientX: 340 });
    expect(grid().startsWith('300px ')).toBe(true);
    fireEvent.pointerMove(window, { clientX: 2000 });
    expect(useSettingsStore.getState().leftWidth).toBe(780);
    fireEvent.pointerMove(window, { clientX: -500 });
    expect(useSettingsStore.getState().leftWidth).toBe(200);
    expect(localStorage.getItem('quelmora-left-width')).toBe('200');
    fireEvent.pointerUp(window);
    fireEvent.pointerMove(window, { clientX: 900 });
    expect(useSettingsStore.getState().leftWidth).toBe(200);
  });

  it('moves to the new day at local midnight and keeps the tab', async () => {
    vi.useFakeTimers();
    vi.setSystemTime(new Date(2026, 2, 7, 23, 59, 59, 200));
    const invoke = startup();
    render(<App />);
    await act(async () => {});
    act(() => {
      useViewStore.getState().setTab('stats');
      useViewStore.getState().setViewDate(new Date(2026, 1, 10));
    });
    invoke.mockClear();
    await act(async () => vi.advanceTimersByTime(1000));
    expect(toDateKey(useViewStore.getState().viewDate)).toBe('2026-03-08');
    expect(useViewStore.getState().tab).toBe('stats');
    expect(invoke.mock.calls.map((c) => [c[0], c[1]])).toEqual([
      ['get_priorities', { date: '2026-03-08' }],
      ['get_time_blocks', { date: '2026-03-08' }],
      ['get_dates_with_data', {}],
    ]);
  });

  it('ignores a failed carry-over check', async () => {
    const error = vi.spyOn(console, 'error');
    startup({ get_incomplete_priorities: () => Promise.reject('database is locked') });
    render(<App />);
    await act(async () => {});
    expect(useDayStore.getState().loaded).toBe(true);
    expect(document.querySelector('.app-shell')).not.toBeNull();
    expect(error).not.toHaveBeenCalled();
  });
});

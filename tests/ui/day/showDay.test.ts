import { describe, expect, it, vi } from 'vitest';
import { goToday, showDay } from '@/day/showDay';
import { useDayStore } from '@/day/useDayStore';
import { toDateKey } from '@/shared/dates';
import { useViewStore } from '@/shared/useViewStore';
import { installInvoke } from '../support/invoke';

describe('moving the view date', () => {
  it('goToday from the statistics tab on another date shows the planner on today with today loaded', async () => {
    vi.useFakeTimers({ toFake: ['Date'] });
    vi.setSystemTime(new Date(2026, 2, 7, 10, 0));
    const rows = [{ id: 'p1', text: '오늘', done: false, sort_order: 0 }];
    const blocks = [{ id: 'b1', startSlot: 10, endSlot: 12, title: 'Focus', category: 'work' }];
    const invoke = installInvoke({
      get_priorities: (a) => (a.date === '2026-03-07' ? rows : []),
      get_time_blocks: (a) => (a.date === '2026-03-07' ? blocks : []),
    });
    useViewStore.setState({ tab: 'stats', viewDate: new Date(2026, 1, 1) });

    goToday();

    expect(useViewStore.getState().tab).toBe('planner');
    expect(toDateKey(useViewStore.getState().viewDate)).toBe('2026-03-07');
    await vi.waitFor(() => expect(useDayStore.getState().priorities).toEqual(rows));
    expect(useDayStore.getState().timeBlocks).toEqual(blocks);
    expect(invoke.mock.calls.map((c) => [c[0], c[1]])).toEqual([
      ['get_priorities', { date: '2026-03-07' }],
      ['get_time_blocks', { date: '2026-03-07' }],
    ]);
  });

  it('showDay moves the view to the date, keeps the tab and loads that day', async () => {
    const rows = [{ id: 'p1', text: '지난 일', done: true, sort_order: 0 }];
    const invoke = installInvoke({ get_priorities: (a) => (a.date === '2025-12-31' ? rows : []), get_time_blocks: () => [] });
    useViewStore.setState({ tab: 'stats' });

    showDay(new Date(2025, 11, 31));

    expect(useViewStore.getState().tab).toBe('stats');
    expect(toDateKey(useViewStore.getState().viewDate)).toBe('2025-12-31');
    await vi.waitFor(() => expect(useDayStore.getState().priorities).toEqual(rows));
    expect(useDayStore.getState().dayKey).toBe('2025-12-31');
    expect(invoke.mock.calls.map((c) => [c[0], c[1]])).toEqual([
      ['get_priorities', { date: '2025-12-31' }],
      ['get_time_blocks', { date: '2025-12-31' }],
    ]);
  });
});

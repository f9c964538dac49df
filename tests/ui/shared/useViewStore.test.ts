import { act, renderHook } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { isEditableDate } from '@/shared/editable';
import { useIsEditable } from '@/shared/useIsEditable';
import { useSettingsStore } from '@/shared/useSettingsStore';
import { useViewStore } from '@/shared/useViewStore';
import { installInvoke } from '../support/invoke';

describe('view store', () => {
  it('starts on the planner with no marked dates', () => {
    const s = useViewStore.getState();
    expect(s.tab).toBe('planner');
    expect(s.datesWithData).toEqual([]);
    expect(s.viewDate).toBeInstanceOf(Date);
  });

  it('setViewDate loads nothing', () => {
    const invoke = installInvoke({});
    useViewStore.getState().setViewDate(new Date(2025, 0, 1));
    expect(invoke).not.toHaveBeenCalled();
  });

  it('loadDatesWithData replaces the list with the reply', async () => {
    installInvoke({ get_dates_with_data: () => ['2026-03-01', '2026-03-05'] });
    useViewStore.setState({ datesWithData: ['2020-01-01'] });
    await useViewStore.getState().loadDatesWithData();
    expect(useViewStore.getState().datesWithData).toEqual(['2026-03-01', '2026-03-05']);
  });

  it('a failed loadDatesWithData keeps the list and rejects', async () => {
    installInvoke({ get_dates_with_data: () => Promise.reject('database is locked') });
    useViewStore.setState({ datesWithData: ['2026-03-01'] });
    await expect(useViewStore.getState().loadDatesWithData()).rejects.toBe('database is locked');
    expect(useViewStore.getState().datesWithData).toEqual(['2026-03-01']);
  });

  it('addDateWithData appends a new key and leaves the very same list for a known one', () => {
    useViewStore.getState().addDateWithData('2026-03-07');
    useViewStore.getState().addDateWithData('2026-03-01');
    const list = useViewStore.getState().datesWithData;
    expect(list).toEqual(['2026-03-07', '2026-03-01']);
    useViewStore.getState().addDateWithData('2026-03-07');
    expect(useViewStore.getState().datesWithData).toBe(list);
  });
});

describe('editability', () => {
  it.each([
    ['today', 0, false, true],
    ['yesterday', -1, false, false],
    ['tomorrow', 1, false, false],
    ['yesterday, privileged', -1, true, true],
    ['next year, privileged', 365, true, true],
  ])('%s is editable: %s', (_what, offsetDays, privileged, expected) => {
    const date = new Date();
    date.setDate(date.getDate() + offsetDays);
    expect(isEditableDate(date, privileged)).toBe(expected);
  });

  it('useIsEditable follows the view date and the privileged mode', () => {
    const { result } = renderHook(() => useIsEditable());
    expect(result.current).toBe(true);
    act(() => useViewStore.getState().setViewDate(new Date(2020, 0, 1)));
    expect(result.current).toBe(false);
    act(() => useSettingsStore.setState({ privilegedMode: true }));
    expect(result.current).toBe(true);
  });
});

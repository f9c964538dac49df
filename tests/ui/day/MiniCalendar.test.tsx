import { act, fireEvent, render, screen } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { MiniCalendar } from '@/day/MiniCalendar';
import { useDayStore } from '@/day/useDayStore';
import { toDateKey } from '@/shared/dates';
import { useViewStore } from '@/shared/useViewStore';
import { installFakeDayCore, localDate, type FakeDayCore } from './fakeDayCore';

const cells = (container: HTMLElement) => [...container.querySelectorAll('[data-calendar-grid] > *')] as HTMLElement[];
const dayCell = (container: HTMLElement, day: number) => container.querySelector(`[data-day="${day}"]`) as HTMLElement;

let core: FakeDayCore;

beforeEach(() => {
  vi.useFakeTimers({ toFake: ['Date'] });
  vi.setSystemTime(localDate('2026-03-07', 10));
  core = installFakeDayCore();
});

function show(viewKey: string, datesWithData: string[] = []) {
  useViewStore.setState({ viewDate: localDate(viewKey), datesWithData });
  return render(<MiniCalendar />);
}

describe('the month calendar', () => {
  it('lays out March 2026 from Sunday with 31 days and February with 28', () => {
    const { container, unmount } = show('2026-03-07');
    expect(screen.getByText('2026년 3월')).toBeTruthy();
    expect(cells(container).filter((c) => c.hasAttribute('data-blank'))).toHaveLength(0);
    expect(cells(container)).toHaveLength(31);
    expect([...container.querySelectorAll('div')].filter((d) => /^[일월화수목금토]$/.test(d.textContent ?? '')).map((d) => d.textContent)).toEqual([
      '일', '월', '화', '수', '목', '금', '토',
    ]);
    unmount();
    const feb = show('2026-02-14');
    expect(cells(feb.container).filter((c) => c.hasAttribute('data-day'))).toHaveLength(28);
    const apr = show('2026-04-01');
    expect(cells(apr.container).filter((c) => c.hasAttribute('data-blank'))).toHaveLength(3);
  });

  it('fills the viewed day without a dot and rings today once the view moves away', () => {
    const { container } = show('2026-03-07', ['2026-03-07', '2026-03-10', '2026-04-10']);
    const seventh = dayCell(container, 7);
    expect(seventh.hasAttribute('data-viewed')).toBe(true);
    expect(seventh.className).toBe('calendar-day viewed');
    expect(seventh.querySelector('[data-dot]')).toBeNull();
    expect(dayCell(container, 10).querySelector('[data-dot]')).not.toBeNull();
    expect(dayCell(container, 11).querySelector('[data-dot]')).toBeNull();

    fireEvent.click(dayCell(container, 10));
    expect(toDateKey(useViewStore.getState().viewDate)).toBe('2026-03-10');
    expect(core.callsOf('get_priorities')).toEqual([{ date: '2026-03-10' }]);
    expect(dayCell(container, 7).className).toBe('calendar-day today');
    expect(dayCell(container, 11).className).toBe('calendar-day');
    expect(dayCell(container, 10).querySelector('[data-dot]')).toBeNull();
  });

  it('moves to the first day of the next month across the year, and loads it', async () => {
    const { container } = show('2026-12-15');
    await act(async () => fireEvent.click(screen.getByLabelText('다음 달')));
    expect(toDateKey(useViewStore.getState().viewDate)).toBe('2027-01-01');
    expect(core.callsOf('get_time_blocks')).toEqual([{ date: '2027-01-01' }]);
    expect(screen.getByText('2027년 1월')).toBeTruthy();
    expect(dayCell(container, 1).hasAttribute('data-viewed')).toBe(true);
    await act(async () => fireEvent.click(screen.getByLabelText('이전 달')));
    expect(toDateKey(useViewStore.getState().viewDate)).toBe('2026-12-01');
    expect(useDayStore.getState().dayKey).toBe('2026-12-01');
  });

  it('goes back to today from the month title', async () => {
    useViewStore.setState({ tab: 'stats' });
    show('2025-11-20');
    const title = screen.getByText('2025년 11월');
    expect(title.getAttribute('title')).toBe('오늘로 이동');
    await act(async () => fireEvent.click(title));
    expect(toDateKey(useViewStore.getState().viewDate)).toBe('2026-03-07');
    expect(screen.getByText('2026년 3월')).toBeTruthy();
    expect(core.callsOf('get_priorities')).toEqual([{ date: '2026-03-07' }]);
  });
});

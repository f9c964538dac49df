import { act, render, screen } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { useDayStore } from '@/day/useDayStore';
import { Header } from '@/frame/Header';
import { QUOTES } from '@/frame/quotes';
import { useSettingsStore } from '@/shared/useSettingsStore';
import { useViewStore } from '@/shared/useViewStore';

const badges = () => Array.from(document.querySelectorAll('.badge')).map((b) => `${b.textContent}|${b.className}`);

describe('Header', () => {
  it('shows the viewed date, the quote in marks and the clock', () => {
    vi.useFakeTimers();
    vi.setSystemTime(new Date(2026, 2, 1, 9, 5, 7));
    useViewStore.setState({ viewDate: new Date(2026, 2, 1, 9, 5, 7) });
    render(<Header />);
    expect(screen.getByText('2026. 3. 1 (일)')).toBeTruthy();
    expect(screen.getByText(`“${QUOTES[5].text}”`)).toBeTruthy();
    expect(screen.queryByText(QUOTES[5].author)).toBeNull();
    expect(screen.getByText('09:05:07').style.color).toBe('var(--text-primary)');
    act(() => vi.advanceTimersByTime(1000));
    expect(screen.getByText('09:05:08')).toBeTruthy();
    expect(badges()).toEqual([]);
  });

  it('on another date shows "조회 전용" and a dimmed clock; privileged, "관리자 편집" instead', () => {
    useViewStore.setState({ viewDate: new Date(2020, 5, 15) });
    useDayStore.setState({
      priorities: [{ id: 'a', text: 'x', done: true }],
      timeBlocks: [{ id: 'b', startSlot: 0, endSlot: 3, title: '', category: 'work' }],
    });
    render(<Header />);
    expect(badges()).toEqual(['조회 전용|badge badge-warning', '1h30m 예정|badge badge-secondary']);
    act(() => useSettingsStore.setState({ privilegedMode: true }));
    expect(badges()).toEqual([
      '관리자 편집|badge badge-danger',
      '달성률 100%|badge badge-success',
      '1h30m 예정|badge badge-secondary',
    ]);
  });

  it('follows the day store', () => {
    render(<Header />);
    act(() =>
      useDayStore.setState({
        priorities: [
          { id: 'a', text: 'one', done: true },
          { id: 'b', text: 'two', done: false },
          { id: 'c', text: '', done: false },
        ],
        timeBlocks: [{ id: 'b', startSlot: 0, endSlot: 17, title: '', category: 'work' }],
      }),
    );
    expect(badges()).toEqual(['달성률 50%|badge badge-secondary', '8h30m 예정|badge badge-danger']);
  });
});

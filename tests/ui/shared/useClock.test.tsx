import { act, renderHook } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { useClock } from '@/shared/useClock';

describe('useClock', () => {
  it('ticks every second and reports the last tick', () => {
    vi.useFakeTimers();
    vi.setSystemTime(new Date(2026, 2, 7, 14, 0, 0));
    const { result } = renderHook(() => useClock());
    expect(result.current.clockStr).toBe('14:00:00');
    act(() => vi.advanceTimersByTime(1000));
    expect(result.current.clockStr).toBe('14:00:01');
    expect(result.current.getNow().getSeconds()).toBe(1);
  });

  it('runs the date-change callback once, at the first tick on the new date', () => {
    vi.useFakeTimers();
    vi.setSystemTime(new Date(2026, 2, 7, 23, 59, 58, 500));
    const { result } = renderHook(() => useClock());
    const changed = vi.fn();
    result.current.onDateChange(changed);
    act(() => vi.advanceTimersByTime(1000));
    expect(changed).not.toHaveBeenCalled();
    act(() => vi.advanceTimersByTime(1000));
    expect(changed).toHaveBeenCalledTimes(1);
    act(() => vi.advanceTimersByTime(5000));
    expect(changed).toHaveBeenCalledTimes(1);
  });

  it('counts a clock set back across midnight as a change too', () => {
    vi.useFakeTimers();
    vi.setSystemTime(new Date(2026, 2, 8, 0, 0, 10));
    const { result } = renderHook(() => useClock());
    const changed = vi.fn();
    result.current.onDateChange(changed);
    vi.setSystemTime(new Date(2026, 2, 7, 23, 0, 0));
    act(() => vi.advanceTimersByTime(1000));
    expect(changed).toHaveBeenCalledTimes(1);
  });

  it('keeps one callback, the last registered, and stable functions', () => {
    vi.useFakeTimers();
    vi.setSystemTime(new Date(2026, 2, 7, 23, 59, 59, 500));
    const { result, rerender } = renderHook(() => useClock());
    const first = vi.fn();
    const second = vi.fn();
    const { onDateChange, getNow } = result.current;
    onDateChange(first);
    onDateChange(second);
    rerender();
    expect(result.current.onDateChange).toBe(onDateChange);
    expect(result.current.getNow).toBe(getNow);
    act(() => vi.advanceTimersByTime(1000));
    expect([first.mock.calls.length, second.mock.calls.length]).toEqual([0, 1]);
  });

  it('stops its timer when unmounted', () => {
    vi.useFakeTimers();
    const { unmount } = renderHook(() => useClock());
    expect(vi.getTimerCount()).toBe(1);
    unmount();
    expect(vi.getTimerCount()).toBe(0);
  });
});

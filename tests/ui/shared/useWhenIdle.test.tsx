import { cleanup, renderHook } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { useWhenIdle } from '@/shared/useWhenIdle';

// The engine's idle queue, run by hand.
function installIdleQueue() {
  const queue = new Map<number, () => void>();
  let next = 1;
  vi.stubGlobal('requestIdleCallback', (callback: () => void) => {
    queue.set(next, callback);
    return next++;
  });
  vi.stubGlobal('cancelIdleCallback', (handle: number) => queue.delete(handle));
  return {
    queue,
    runIdle: () => {
      const due = [...queue.values()];
      queue.clear();
      due.forEach((callback) => callback());
    },
  };
}

afterEach(() => {
  cleanup();
  vi.unstubAllGlobals();
});

describe('useWhenIdle', () => {
  it('waits for readiness, then runs the work once when the window is idle', () => {
    const { runIdle } = installIdleQueue();
    const work = vi.fn();
    const { rerender } = renderHook(({ ready }) => useWhenIdle(work, ready), { initialProps: { ready: false } });
    runIdle();
    expect(work).not.toHaveBeenCalled();
    rerender({ ready: true });
    expect(work).not.toHaveBeenCalled();
    runIdle();
    expect(work).toHaveBeenCalledTimes(1);
    rerender({ ready: true });
    runIdle();
    expect(work).toHaveBeenCalledTimes(1);
  });

  it('drops work still waiting when the component goes away', () => {
    const { queue, runIdle } = installIdleQueue();
    const work = vi.fn();
    const { unmount } = renderHook(() => useWhenIdle(work, true));
    expect(queue.size).toBe(1);
    unmount();
    runIdle();
    expect(work).not.toHaveBeenCalled();
  });

  it('does nothing where the engine offers no idle callback', () => {
    vi.stubGlobal('requestIdleCallback', undefined);
    const work = vi.fn();
    expect(() => renderHook(() => useWhenIdle(work, true))).not.toThrow();
    expect(work).not.toHaveBeenCalled();
  });
});

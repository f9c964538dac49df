import { useEffect } from 'react';

// Runs `work` the first time the window is idle once `ready` holds, so it never competes
// with drawing what the user is waiting for. Where the engine offers no idle callback it
// is skipped: the work must be something that is only worth doing ahead of time.
export function useWhenIdle(work: () => void, ready: boolean): void {
  useEffect(() => {
    if (!ready || typeof requestIdleCallback !== 'function') return;
    const handle = requestIdleCallback(() => work(), { timeout: 5000 });
    return () => cancelIdleCallback(handle);
  }, [work, ready]);
}

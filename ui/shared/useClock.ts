import { useCallback, useEffect, useRef, useState } from 'react';
import { formatClock, toDateKey } from './dates';

export interface Clock {
  clockStr: string;
  getNow: () => Date;
  onDateChange: (callback: () => void) => void;
}

// Each user gets its own timer; the date-change callback fires on the first tick whose
// local date differs from the previous one, in either direction.
export function useClock(): Clock {
  const [clockStr, setClockStr] = useState(() => formatClock(new Date()));
  const lastTick = useRef<Date>(new Date());
  const lastKey = useRef(toDateKey(lastTick.current));
  const callback = useRef<(() => void) | null>(null);

  const getNow = useCallback(() => lastTick.current, []);
  const onDateChange = useCallback((cb: () => void) => {
    callback.current = cb;
  }, []);

  useEffect(() => {
    const timer = window.setInterval(() => {
      const now = new Date();
      lastTick.current = now;
      const text = formatClock(now);
      setClockStr((previous) => (previous === text ? previous : text));
      const key = toDateKey(now);
      if (key !== lastKey.current) {
        lastKey.current = key;
        callback.current?.();
      }
    }, 1000);
    return () => window.clearInterval(timer);
  }, []);

  return { clockStr, getNow, onDateChange };
}

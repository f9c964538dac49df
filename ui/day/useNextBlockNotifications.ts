import { useEffect, useRef } from 'react';
import {
  isNotificationPermissionGranted,
  requestNotificationPermission,
  showNotification,
} from '../client/notifications';
import type { TimeBlock } from '../client/types';
import { useSettingsStore } from '../shared/useSettingsStore';
import { dueReminders } from './nextBlockReminders';
import { useDayStore } from './useDayStore';

export const REMINDER_INTERVAL_MS = 30_000;

// One check; any failure (permission query, refusal, notification) only ends this one.
export async function checkNextBlocks(
  blocks: TimeBlock[],
  enabled: boolean,
  announced: Set<string>,
  now: () => Date = () => new Date(),
): Promise<void> {
  if (!enabled) return;
  try {
    if (!(await isNotificationPermissionGranted())) {
      if ((await requestNotificationPermission()) !== 'granted') return;
    }
    for (const reminder of dueReminders(now(), blocks, announced)) {
      announced.add(reminder.key);
      showNotification({ title: reminder.title, body: reminder.body });
    }
  } catch {
    // The next check runs as planned.
  }
}

// Watches whichever day the view shows; the current slot depends only on the time of day.
// The announced keys live as long as the page, so a restart announces again.
export function useNextBlockNotifications(): void {
  const timeBlocks = useDayStore((s) => s.timeBlocks);
  const enabled = useSettingsStore((s) => s.notificationsEnabled);
  const announced = useRef(new Set<string>());

  useEffect(() => {
    const check = () => void checkNextBlocks(timeBlocks, enabled, announced.current);
    check();
    const timer = window.setInterval(check, REMINDER_INTERVAL_MS);
    return () => window.clearInterval(timer);
  }, [timeBlocks, enabled]);
}

import { act, renderHook } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { TimeBlock } from '@/client/types';
import { useDayStore } from '@/day/useDayStore';
import { useNextBlockNotifications } from '@/day/useNextBlockNotifications';
import { useSettingsStore } from '@/shared/useSettingsStore';
import { installInvoke } from '../support/invoke';

interface Shown {
  title: string;
  body?: string;
}

// The web notification interface as the shell's notification layer provides it.
function installNotification(permission: NotificationPermission, answer: NotificationPermission = permission) {
  const shown: Shown[] = [];
  const requestPermission = vi.fn(async () => answer);
  const permissionRead = vi.fn(() => permission);
  class FakeNotification {
    constructor(title: string, options?: NotificationOptions) {
      shown.push({ title, body: options?.body });
    }
    static get permission() {
      return permissionRead();
    }
    static requestPermission = requestPermission;
  }
  vi.stubGlobal('Notification', FakeNotification);
  return { shown, requestPermission, permissionRead };
}

const block = (id: string, startSlot: number, title = id): TimeBlock => ({ id, startSlot, endSlot: startSlot + 2, title, category: 'work' });

const flush = () => act(async () => {});

beforeEach(() => {
  vi.useFakeTimers({ toFake: ['Date', 'setInterval', 'clearInterval'] });
  vi.setSystemTime(new Date(2026, 2, 7, 9, 31));
});

afterEach(() => {
  vi.unstubAllGlobals();
});

describe('next-block reminders', () => {
  it('announces the blocks of the current and the next half hour once', async () => {
    const { shown } = installNotification('granted');
    useDayStore.setState({ timeBlocks: [block('a', 10), block('b', 11, 'Standup'), block('c', 12), block('d', 13)] });
    renderHook(() => useNextBlockNotifications());
    await flush();
    expect(shown).toEqual([
      { title: '다음 일정: Standup', body: '09:30 시작' },
      { title: '다음 일정: c', body: '10:00 시작' },
    ]);
    vi.setSystemTime(new Date(2026, 2, 7, 10, 1));
    await act(async () => vi.advanceTimersByTime(30_000));
    expect(shown.map((s) => s.title)).toEqual(['다음 일정: Standup', '다음 일정: c', '다음 일정: d']);
  });

  it('checks again at once when the blocks change, and announces a moved block again', async () => {
    const { shown } = installNotification('granted');
    useDayStore.setState({ timeBlocks: [block('c', 12)] });
    renderHook(() => useNextBlockNotifications());
    await flush();
    act(() => useDayStore.setState({ timeBlocks: [block('c', 11)] }));
    await flush();
    expect(shown.map((s) => s.body)).toEqual(['10:00 시작', '09:30 시작']);
  });

  it('at 23:40 announces a block at 00:00 of the viewed day', async () => {
    vi.setSystemTime(new Date(2026, 2, 7, 23, 40));
    const { shown } = installNotification('granted');
    useDayStore.setState({ timeBlocks: [block('n', 40, 'Night')] });
    renderHook(() => useNextBlockNotifications());
    await flush();
    expect(shown).toEqual([{ title: '다음 일정: Night', body: '00:00 시작' }]);
  });

  it('at 03:15 announces nothing', async () => {
    vi.setSystemTime(new Date(2026, 2, 7, 3, 15));
    const { shown } = installNotification('granted');
    useDayStore.setState({ timeBlocks: [block('x', 0), block('y', 45)] });
    renderHook(() => useNextBlockNotifications());
    await flush();
    expect(shown).toEqual([]);
  });

  it('with reminders off neither asks for permission nor announces', async () => {
    const { shown, permissionRead } = installNotification('granted');
    const invoke = installInvoke({});
    useSettingsStore.setState({ notificationsEnabled: false });
    useDayStore.setState({ timeBlocks: [block('b', 11)] });
    renderHook(() => useNextBlockNotifications());
    await flush();
    await act(async () => vi.advanceTimersByTime(60_000));
    expect(shown).toEqual([]);
    expect(permissionRead).not.toHaveBeenCalled();
    expect(invoke).not.toHaveBeenCalled();
  });

  it('asks the shell first, then the user, at every check while permission is missing', async () => {
    const { shown, requestPermission } = installNotification('default', 'denied');
    const invoke = installInvoke({ 'plugin:notification|is_permission_granted': () => false });
    useDayStore.setState({ timeBlocks: [block('b', 11)] });
    renderHook(() => useNextBlockNotifications());
    await flush();
    await act(async () => vi.advanceTimersByTime(30_000));
    expect(invoke.mock.calls.map((c) => c[0])).toEqual([
      'plugin:notification|is_permission_granted',
      'plugin:notification|is_permission_granted',
    ]);
    expect(requestPermission).toHaveBeenCalledTimes(2);
    expect(shown).toEqual([]);
  });
});

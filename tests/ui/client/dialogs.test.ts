import { afterEach, describe, expect, it, vi } from 'vitest';
import { openFileDialog, saveFileDialog } from '@/client/dialogs';
import {
  isNotificationPermissionGranted,
  requestNotificationPermission,
  showNotification,
} from '@/client/notifications';
import { installInvoke } from '../support/invoke';

describe('file dialogs', () => {
  it('open passes the options as the single argument and answers the path', async () => {
    const invoke = installInvoke({ 'plugin:dialog|open': () => '/home/u/a.ics' });
    const options = { multiple: false, filters: [{ name: 'ICS Calendar', extensions: ['ics'] }] };
    await expect(openFileDialog(options)).resolves.toBe('/home/u/a.ics');
    expect(invoke).toHaveBeenCalledWith('plugin:dialog|open', { options }, undefined);
  });

  it('open with multiple may still answer a single path', async () => {
    installInvoke({ 'plugin:dialog|open': () => '/home/u/one.pdf' });
    await expect(openFileDialog({ multiple: true })).resolves.toBe('/home/u/one.pdf');
  });

  it('save answers null when the user cancels', async () => {
    const invoke = installInvoke({ 'plugin:dialog|save': () => null });
    const options = { filters: [{ name: 'JSON', extensions: ['json'] }], defaultPath: 'quelmora-backup.json' };
    await expect(saveFileDialog(options)).resolves.toBeNull();
    expect(invoke).toHaveBeenCalledWith('plugin:dialog|save', { options }, undefined);
  });
});

describe('notifications', () => {
  const constructed: [string, unknown][] = [];

  function installNotification(permission: NotificationPermission) {
    constructed.length = 0;
    const Fake = vi.fn(function (this: unknown, title: string, options?: unknown) {
      constructed.push([title, options]);
    }) as unknown as typeof Notification;
    Object.assign(Fake, { permission, requestPermission: vi.fn(async () => 'granted') });
    vi.stubGlobal('Notification', Fake);
    return Fake;
  }

  afterEach(() => vi.unstubAllGlobals());

  it('asks the shell only while the page permission is "default"', async () => {
    installNotification('default');
    const invoke = installInvoke({ 'plugin:notification|is_permission_granted': () => true });
    await expect(isNotificationPermissionGranted()).resolves.toBe(true);
    expect(invoke).toHaveBeenCalledWith('plugin:notification|is_permission_granted', {}, undefined);
  });

  it.each([
    ['denied', false],
    ['granted', true],
  ] as const)('answers from the page permission "%s" without invoking', async (permission, expected) => {
    installNotification(permission);
    const invoke = installInvoke({});
    await expect(isNotificationPermissionGranted()).resolves.toBe(expected);
    expect(invoke).not.toHaveBeenCalled();
  });

  it('requests the permission through the web interface', async () => {
    const Fake = installNotification('default');
    await expect(requestNotificationPermission()).resolves.toBe('granted');
    expect(Fake.requestPermission).toHaveBeenCalledTimes(1);
  });

  it('shows a title alone or a title with its body', () => {
    installNotification('granted');
    showNotification('Only a title');
    showNotification({ title: '다음 일정', body: '09:00 Focus' });
    expect(constructed).toEqual([
      ['Only a title', undefined],
      ['다음 일정', { title: '다음 일정', body: '09:00 Focus' }],
    ]);
  });
});

import { invoke } from './invoke';

export interface NotificationRequest {
  title: string;
  body?: string;
}

// "default" means the page has not been asked yet; only then is the shell's own
// answer worth a round trip.
export async function isNotificationPermissionGranted(): Promise<boolean> {
  if (Notification.permission === 'default') {
    return invoke<boolean>('plugin:notification|is_permission_granted');
  }
  return Notification.permission === 'granted';
}

export function requestNotificationPermission(): Promise<NotificationPermission> {
  return Notification.requestPermission();
}

export function showNotification(request: string | NotificationRequest): void {
  if (typeof request === 'string') {
    new Notification(request);
  } else {
    new Notification(request.title, request);
  }
}

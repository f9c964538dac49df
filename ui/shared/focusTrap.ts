// What Tab can reach inside a dialog.
export const FOCUSABLE = 'input, select, textarea, button, [tabindex]:not([tabindex="-1"])';

interface TabKey {
  shiftKey: boolean;
  preventDefault(): void;
}

// Tab and Shift+Tab wrap around inside the container instead of leaving it.
export function trapTab(event: TabKey, container: HTMLElement | null): void {
  if (!container) return;
  const focusable = Array.from(container.querySelectorAll<HTMLElement>(FOCUSABLE));
  if (focusable.length === 0) return;
  const first = focusable[0];
  const last = focusable[focusable.length - 1];
  // The focus may rest on something Tab does not reach (a heading given it on opening):
  // from there, too, the next move stays inside.
  if (!focusable.includes(document.activeElement as HTMLElement)) {
    event.preventDefault();
    (event.shiftKey ? last : first).focus();
  } else if (event.shiftKey && document.activeElement === first) {
    event.preventDefault();
    last.focus();
  } else if (!event.shiftKey && document.activeElement === last) {
    event.preventDefault();
    first.focus();
  }
}

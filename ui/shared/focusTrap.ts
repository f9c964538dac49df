// What Tab can stop on inside a dialog: everything the engine lets Tab reach, links (a
// description's, in its preview) included. A focused element the trap did not count would
// be taken for focus outside the dialog, and Tab from it would go back to the first.
export const FOCUSABLE = [
  'a[href]',
  'button',
  'input:not([type="hidden"])',
  'select',
  'textarea',
  'iframe',
  'summary',
  'audio[controls]',
  'video[controls]',
  '[contenteditable]:not([contenteditable="false"])',
  '[tabindex]',
].join(', ');

// Taken out of Tab's way: a negative tabindex, a disabled control, and anything not drawn.
function reachable(element: HTMLElement, container: HTMLElement): boolean {
  const tabindex = element.getAttribute('tabindex');
  if (tabindex !== null && Number.parseInt(tabindex, 10) < 0) return false;
  if (element.matches(':disabled')) return false;
  if (getComputedStyle(element).visibility === 'hidden') return false;
  for (let node: HTMLElement | null = element; node && node !== container.parentElement; node = node.parentElement) {
    if (node.hidden || node.hasAttribute('inert') || getComputedStyle(node).display === 'none') return false;
  }
  return true;
}

export function tabStops(container: HTMLElement): HTMLElement[] {
  return Array.from(container.querySelectorAll<HTMLElement>(FOCUSABLE)).filter((element) => reachable(element, container));
}

interface TabKey {
  shiftKey: boolean;
  preventDefault(): void;
}

// Tab and Shift+Tab wrap around inside the container instead of leaving it.
export function trapTab(event: TabKey, container: HTMLElement | null): void {
  if (!container) return;
  const focusable = tabStops(container);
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

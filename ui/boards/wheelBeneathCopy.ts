// Pixels per line and per page for a wheel that counts in those.
const LINE_HEIGHT = 40;

function pixelsOf(event: WheelEvent, area: HTMLElement): number {
  if (event.deltaMode === WheelEvent.DOM_DELTA_LINE) return event.deltaY * LINE_HEIGHT;
  if (event.deltaMode === WheelEvent.DOM_DELTA_PAGE) return event.deltaY * area.clientHeight;
  return event.deltaY;
}

function canScroll(element: HTMLElement, deltaY: number): boolean {
  const { overflowY } = getComputedStyle(element);
  if (overflowY !== 'auto' && overflowY !== 'scroll') return false;
  return deltaY > 0 ? element.scrollTop + element.clientHeight < element.scrollHeight : element.scrollTop > 0;
}

// What the pointer is over while an item is carried: the topmost element under it that
// is not the floating copy, which always lies under the pointer itself. `stack` is every
// element under the pointer, topmost first.
export function elementBeneathCopy(stack: Element[], copy: Element | null): Element | null {
  return stack.find((element) => !copy?.contains(element)) ?? null;
}

// The scroll area a wheel turned over the copy is meant for: the nearest one around the
// element beneath the copy that can still move that way, as the wheel's own scrolling
// would choose had the copy not been there.
export function scrollAreaBeneath(stack: Element[], copy: Element, deltaY: number): HTMLElement | null {
  for (let node = elementBeneathCopy(stack, copy); node; node = node.parentElement) {
    if (node instanceof HTMLElement && canScroll(node, deltaY)) return node;
  }
  return null;
}

function passWheelBeneath(event: WheelEvent) {
  const copy = event.currentTarget;
  if (!(copy instanceof HTMLElement) || event.deltaY === 0) return;
  const area = scrollAreaBeneath(document.elementsFromPoint(event.clientX, event.clientY), copy, event.deltaY);
  if (!area) return;
  event.preventDefault();
  area.scrollTop += pixelsOf(event, area);
}

// The floating copy lies under the pointer, so a wheel turned while an item is carried
// reaches the copy, and the copy's own scrolling is the page's, not the list's it is
// carried over. Given as the copy's ref, this makes such a wheel scroll the list beneath
// the copy instead. The copy alone listens, only while it is drawn: a wheel listener that
// may hold the scrolling back costs every other wheel on the page, and adding one to the
// whole window redraws the window.
export function wheelBeneath(copy: HTMLElement | null) {
  if (!copy) return undefined;
  copy.addEventListener('wheel', passWheelBeneath, { passive: false });
  return () => copy.removeEventListener('wheel', passWheelBeneath);
}

// jsdom lays nothing out and has no ResizeObserver: this one lets a test say when an
// element has changed width, and to what. Install it with
// vi.stubGlobal('ResizeObserver', FakeResizeObserver) after emptying `all`.
export class FakeResizeObserver {
  static all: FakeResizeObserver[] = [];
  targets: Element[] = [];
  constructor(private readonly callback: ResizeObserverCallback) {
    FakeResizeObserver.all.push(this);
  }
  observe(target: Element) {
    this.targets.push(target);
  }
  unobserve() {}
  disconnect() {
    this.targets = [];
  }
  // Every observed element is now `width` wide, or only `target` when one is named.
  static resize(width: number, target?: Element) {
    for (const o of FakeResizeObserver.all) {
      for (const observed of o.targets) {
        if (target !== undefined && observed !== target) continue;
        o.callback([{ target: observed, contentRect: { width } } as unknown as ResizeObserverEntry], o as unknown as ResizeObserver);
      }
    }
  }
}

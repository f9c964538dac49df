// How the preview benchmark (bench.mjs) sees a card's Markdown preview arrive. Both probes
// run in the page, click the card themselves and answer, in ms from the click:
//
//   text     the preview holds text (plain or rendered)
//   top      a rendered block is a child of the preview's Markdown box
//   whole    nothing is left to render (the box has neither `data-rendering` nor
//            `data-rest`), once the top was seen
//   longest  the longest task of the window's thread from the click until half a second
//            after the whole
//
// each taken once the frame that shows it has been drawn: the next animation frame after
// the change, then a task after it.
//
// PREVIEW_BY_MUTATIONS is the one measured. A MutationObserver looks only at what each
// change touched: until the preview exists, the nodes added; then the box's own added
// children and its two attributes, and the first text node under the preview. None of
// that grows with the description. `copies` observers doing the same work each show what
// the probe itself costs: with 2, the figures stay the same within noise.
//
// PREVIEW_BY_FRAMES is the earlier probe, kept to compare the two on the same build: it
// reads the preview's textContent (up to a MiB) and queries the box at every animation
// frame, which slows the very rendering it times.

export const PREVIEW_BY_MUTATIONS = (cardId, copies) =>
  new Promise((resolve) => {
    const SELECTOR = '.block-modal [data-testid="item-preview"]';
    const longest = [0];
    new PerformanceObserver((list) => {
      for (const entry of list.getEntries()) longest[0] = Math.max(longest[0], entry.duration);
    }).observe({ entryTypes: ['longtask'] });
    const rendered = (node) => node.nodeType === Node.ELEMENT_NODE && !node.classList.contains('markdown-plain');
    const holdsText = (root) => {
      const walker = document.createTreeWalker(root, NodeFilter.SHOW_TEXT);
      for (let node = walker.nextNode(); node; node = walker.nextNode()) if (node.data.length > 0) return true;
      return false;
    };

    const probes = [];
    let started = 0;
    const finished = () => {
      if (probes.every((probe) => probe.seen.whole !== undefined)) {
        for (const probe of probes) probe.observer.disconnect();
        const [{ seen }] = probes;
        setTimeout(() => resolve({ text: seen.text, top: seen.top, whole: seen.whole, longest: longest[0] }), 500);
      }
    };
    for (let copy = 0; copy < copies; copy++) {
      const probe = { seen: {}, asked: new Set(), preview: null, box: null };
      const painted = (key) => {
        if (probe.asked.has(key)) return;
        probe.asked.add(key);
        requestAnimationFrame(() =>
          setTimeout(() => {
            probe.seen[key] = performance.now() - started;
            if (key === 'whole') finished();
          }, 0),
        );
      };
      const look = (records) => {
        if (!probe.preview?.isConnected) {
          probe.preview = null;
          probe.box = null;
          for (const record of records) {
            for (const node of record.addedNodes) {
              if (node.nodeType !== Node.ELEMENT_NODE) continue;
              probe.preview = node.matches(SELECTOR) ? node : node.querySelector(SELECTOR);
              if (probe.preview) break;
            }
            if (probe.preview) break;
          }
          if (!probe.preview) return;
        }
        let topArrived = false;
        if (!probe.box?.isConnected) {
          probe.box = probe.preview.querySelector('.markdown-body');
          if (!probe.box) return;
          // Found with what it holds already. A rendered block, when there is one, comes
          // first: plain text is only ever drawn after the rendered top.
          topArrived = probe.box.firstElementChild !== null && rendered(probe.box.firstElementChild);
        } else if (!probe.asked.has('top')) {
          for (const record of records) {
            if (record.target !== probe.box || record.type !== 'childList') continue;
            for (const node of record.addedNodes) {
              if (rendered(node)) {
                topArrived = true;
                break;
              }
            }
            if (topArrived) break;
          }
        }
        if (!probe.asked.has('text') && holdsText(probe.preview)) painted('text');
        if (topArrived) painted('top');
        if (probe.asked.has('top') && !probe.box.hasAttribute('data-rendering') && !probe.box.hasAttribute('data-rest')) painted('whole');
      };
      probe.observer = new MutationObserver(look);
      probe.observer.observe(document.body, { childList: true, subtree: true, attributes: true, attributeFilter: ['data-rendering', 'data-rest'] });
      probes.push(probe);
    }
    started = performance.now();
    document.querySelector(`[data-kanban-id="${cardId}"]`).click();
  });

export const PREVIEW_BY_FRAMES = (cardId) =>
  new Promise((resolve) => {
    const longest = [0];
    new PerformanceObserver((list) => {
      for (const entry of list.getEntries()) longest[0] = Math.max(longest[0], entry.duration);
    }).observe({ entryTypes: ['longtask'] });
    const started = performance.now();
    const seen = {};
    const painted = (key) => requestAnimationFrame(() => setTimeout(() => (seen[key] ??= performance.now() - started), 0));
    document.querySelector(`[data-kanban-id="${cardId}"]`).click();
    const check = () => {
      const preview = document.querySelector('.block-modal [data-testid="item-preview"]');
      const body = preview?.querySelector('.markdown-body');
      if (preview && preview.textContent.length > 0) painted('text');
      if (body?.querySelector(':scope > :not(.markdown-plain)')) painted('top');
      if (body && !body.hasAttribute('data-rendering') && !body.hasAttribute('data-rest') && seen.top !== undefined) painted('whole');
      if (seen.whole === undefined) {
        requestAnimationFrame(check);
      } else {
        setTimeout(() => resolve({ text: seen.text, top: seen.top, whole: seen.whole, longest: longest[0] }), 500);
      }
    };
    check();
  });

// The probes the benchmark knows, by the name its rows carry.
export const PROBES = {
  mutations: { label: 'mutation probe', run: (page, cardId) => page.evaluate(PREVIEW_BY_MUTATIONS, cardId, 1) },
  'mutations x2': { label: 'mutation probe, its work doubled', run: (page, cardId) => page.evaluate(PREVIEW_BY_MUTATIONS, cardId, 2) },
  frames: { label: 'earlier probe, textContent every frame', run: (page, cardId) => page.evaluate(PREVIEW_BY_FRAMES, cardId) },
};

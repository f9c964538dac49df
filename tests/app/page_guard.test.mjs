// The guard the shell puts into the page's own world (app/shell/web/page_guard.js,
// compiled into the program), run in a bare context with stand-ins for the window, its
// navigations and its links: which navigations of the page it cancels before they start,
// and which link it tells the shell the user followed. The real window's clicks, Enter
// and scripts are tests/e2e/tests/refused-links.test.mjs and safety.test.mjs.
//
// usage: node --test page_guard.test.mjs   (QUELMORA_PAGE_GUARD_SCRIPT names page_guard.js)

import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';
import vm from 'node:vm';

const here = path.dirname(fileURLToPath(import.meta.url));
const guardScript = readFileSync(
  process.env.QUELMORA_PAGE_GUARD_SCRIPT ?? path.resolve(here, '../../app/shell/web/page_guard.js'),
  'utf8',
);

const PAGE = 'quelmora://localhost/index.html';
// The engine's bound, on the address as written out in full.
const MAX = 2 * 1024 * 1024;

// A page with the guard installed. `navigate(init)` dispatches a navigation as the
// engine reports it and answers whether it was cancelled; `click(link, init)` dispatches
// a click on a stand-in link (its `href` as the engine resolves it, `inDescription` when
// it lies in a rendered description); `followed(url)` is the shell's question.
function loadPage() {
  const listeners = { window: {}, navigation: {} };
  const on = (where) => (type, listener) => {
    (listeners[where][type] ??= []).push(listener);
  };
  const context = {
    URL,
    location: { href: PAGE },
    addEventListener: on('window'),
    navigation: { addEventListener: on('navigation') },
  };
  context.window = context;
  vm.createContext(context);
  vm.runInContext(guardScript, context);
  const dispatch = (where, type, event) => {
    for (const listener of listeners[where][type] ?? []) listener(event);
    return event;
  };
  const cancellable = (init) => ({
    defaultPrevented: false,
    preventDefault() {
      if (this.cancelable) this.defaultPrevented = true;
    },
    ...init,
  });
  return {
    navigate({ url, navigationType = 'push', hashChange = false, cancelable = true }) {
      const event = cancellable({ destination: { url }, navigationType, hashChange, cancelable });
      return dispatch('navigation', 'navigate', event).defaultPrevented;
    },
    click(href, { isTrusted = true, inDescription = true, defaultPrevented = false } = {}) {
      const link = { href };
      const target = { closest: (selector) => (selector.startsWith('.markdown-body') && !inDescription ? null : link) };
      dispatch('window', 'click', cancellable({ target, isTrusted, cancelable: true, defaultPrevented }));
    },
    followed: (url) => context.__quelmoraFollowedLink(url),
  };
}

// An https address of exactly `length` characters as the engine writes it out.
const addressOfLength = (length, prefix = 'https://example.org/') => prefix + 'a'.repeat(length - prefix.length);
// Hangul written out: three percent-encoded bytes, nine characters, per syllable.
const hangulAddress = (syllables) => `https://example.org/${'한'.repeat(syllables)}`;

test('navigations that keep the page go ahead, every other one is cancelled before it starts', () => {
  const cases = [
    // Reloads, and jumps within the document (a footnote).
    { url: PAGE, navigationType: 'reload', cancelled: false },
    { url: `${PAGE}#fn-1`, hashChange: true, cancelled: false },
    // Outside addresses go on to the shell, which refuses to load them and judges them.
    { url: 'https://example.org/a', cancelled: false },
    { url: 'http://example.org/', cancelled: false },
    { url: 'mailto:a@example.org?subject=x', cancelled: false },
    { url: 'irc://irc.example.org/x', cancelled: false },
    { url: 'ircs://irc.example.org/x', cancelled: false },
    { url: 'xmpp:a@example.org', cancelled: false },
    { url: 'HTTPS://EXAMPLE.ORG/', cancelled: false },
    { url: addressOfLength(200000), cancelled: false },
    // Documents that would replace the planner.
    { url: 'about:blank', cancelled: true },
    { url: 'about:blank#blocked', cancelled: true },
    { url: 'about:blank#x', navigationType: 'replace', cancelled: true },
    { url: 'data:text/html,gone', cancelled: true },
    { url: 'javascript:void(0)', cancelled: true },
    { url: 'file:///etc/passwd', cancelled: true },
    { url: 'blob:quelmora://localhost/0f6e', cancelled: true },
    { url: PAGE, cancelled: true },
    { url: 'quelmora://localhost/foo', cancelled: true },
    { url: PAGE, navigationType: 'replace', cancelled: true },
    // Addresses the engine does not parse.
    { url: 'http://%zz.example/', cancelled: true },
    { url: 'http://999.999.999.999.9/', cancelled: true },
    { url: '', cancelled: true },
    // A traversal the engine does not let a page cancel is left to the shell.
    { url: 'about:blank', navigationType: 'traverse', cancelable: false, cancelled: false },
  ];
  for (const { cancelled, ...navigation } of cases) {
    assert.equal(loadPage().navigate(navigation), cancelled, JSON.stringify(navigation));
  }
});

test('an address longer than the engine takes is cancelled, however the navigation came', () => {
  const cases = [
    { url: addressOfLength(MAX), cancelled: false },
    { url: addressOfLength(MAX + 1), cancelled: true },
    { url: addressOfLength(MAX + 1, 'mailto:a@example.org?body='), cancelled: true },
    { url: addressOfLength(2100000), cancelled: true },
    // 720 KB of Hangul in a description's link: under the bound as text, over it written out.
    { url: hangulAddress(240000), cancelled: true },
    { url: hangulAddress(200000), cancelled: false },
    // The bound holds for reloads and jumps within the page too.
    { url: `${PAGE}#${'a'.repeat(MAX)}`, hashChange: true, cancelled: true },
    { url: `${PAGE}#${'a'.repeat(1000)}`, hashChange: true, cancelled: false },
  ];
  for (const { cancelled, ...navigation } of cases) {
    for (const navigationType of navigation.hashChange ? ['push'] : ['push', 'replace', 'reload']) {
      const shown = `${navigation.url.slice(0, 40)}… (${navigation.url.length} characters, ${navigationType})`;
      assert.equal(loadPage().navigate({ ...navigation, navigationType }), cancelled, shown);
    }
  }
  assert.ok(hangulAddress(240000).length < MAX && new URL(hangulAddress(240000)).href.length > MAX);
});

test('the shell hears of a link as followed only after the user\'s own click on it in a description', () => {
  const link = 'https://example.org/followed';
  const cases = [
    { what: 'the user\'s click', click: {}, followed: true },
    { what: 'a script\'s click', click: { isTrusted: false }, followed: false },
    { what: 'a click outside any description', click: { inDescription: false }, followed: false },
    { what: 'a click the page kept in place', click: { defaultPrevented: true }, followed: false },
  ];
  for (const { what, click, followed } of cases) {
    const page = loadPage();
    page.click(link, click);
    assert.equal(page.followed(link), followed, what);
  }

  const page = loadPage();
  page.click(link);
  assert.equal(page.followed('https://example.org/other'), false, 'another address');
  assert.equal(page.followed(link), true);
  assert.equal(page.followed(link), false, 'one click, one address handed on');
  page.click(link);
  page.click('https://example.org/second');
  assert.equal(page.followed(link), false, 'only the last click counts');
  assert.equal(page.followed('HTTPS://example.org/second'), true, 'compared as the engine writes it');
});

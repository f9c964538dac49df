// The rules the shell puts into every document of the page (app/shell/web/page_rules.js,
// compiled into the program), run on stand-ins for a window and the frames a script could
// make: no way to start a WebRTC connection, no second window, and a frame's window under
// the same rules before any script reaches it. WebRTC against a real server, in the real
// window, is tests/e2e/tests/safety.test.mjs.
//
// usage: node --test page_rules.test.mjs   (QUELMORA_PAGE_RULES_SCRIPT names page_rules.js)

import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const rulesScript = readFileSync(
  process.env.QUELMORA_PAGE_RULES_SCRIPT ?? path.resolve(here, '../../app/shell/web/page_rules.js'),
  'utf8',
);

// Where load listeners gather: a document, or a shadow tree's root.
function listenerTarget() {
  const listeners = [];
  return {
    addEventListener: (type, listener, capture) => listeners.push({ type, listener, capture }),
    dispatchLoad(target) {
      for (const { type, listener } of listeners) if (type === 'load') listener({ target });
    },
  };
}

// A window as the engine makes one, before the rules: its own constructors and prototypes.
// A frame element's window is the one it was given (`frameOf`).
function makeWindow() {
  const frameOwner = () => {
    const prototype = {};
    Object.defineProperty(prototype, 'contentWindow', {
      get() { return this.window ?? null; }, enumerable: true, configurable: true,
    });
    Object.defineProperty(prototype, 'contentDocument', {
      get() { return this.window?.document ?? null; }, enumerable: true, configurable: true,
    });
    return { prototype };
  };
  class Document {
    open(...args) { return `the document, opened with ${args.length} arguments`; }
  }
  class Element {
    attachShadow() { return listenerTarget(); }
  }
  const win = {
    RTCPeerConnection: function RTCPeerConnection() {},
    webkitRTCPeerConnection: function webkitRTCPeerConnection() {},
    open: () => 'a window',
    Document,
    Element,
    HTMLIFrameElement: frameOwner(),
    HTMLFrameElement: frameOwner(),
    HTMLObjectElement: frameOwner(),
  };
  win.document = Object.assign(Object.create(Document.prototype), listenerTarget());
  // A frame element of this window's kind holding `frame`'s window.
  win.frameOf = (kind, frame) => Object.assign(Object.create(win[kind].prototype), { window: frame });
  return win;
}

const ruleWindow = (win) => new Function('window', rulesScript)(win);

// What a script of `win` can still reach of the things the rules take away.
function reachable(win) {
  return {
    webrtc: ['RTCPeerConnection', 'webkitRTCPeerConnection'].filter((name) => name in win),
    open: win.open('https://example.org/'),
    documentOpen: win.document.open('https://example.org/', '', ''),
  };
}
const RULED = { webrtc: [], open: null, documentOpen: null };
const UNRULED = { webrtc: ['RTCPeerConnection', 'webkitRTCPeerConnection'], open: 'a window', documentOpen: 'the document, opened with 3 arguments' };

test('a window has no WebRTC and no second window, and a script cannot give them back', () => {
  const win = makeWindow();
  ruleWindow(win);
  assert.deepEqual(reachable(win), RULED);
  // document.open() without an address writes the document anew, as it always did.
  assert.equal(win.document.open(), 'the document, opened with 0 arguments');
  assert.equal(win.document.open('text/html', 'replace'), 'the document, opened with 2 arguments');
  assert.throws(() => Object.defineProperty(win, 'open', { value: () => 'a window' }), TypeError);
  assert.throws(() => Object.defineProperty(win.Document.prototype, 'open', { value: () => 'a window' }), TypeError);
  assert.throws(() => { 'use strict'; win.open = () => 'a window'; }, TypeError);
});

test('a frame\'s window is under the rules before a script reaches it, whichever way it is reached', () => {
  const ways = {
    'an iframe\'s contentWindow': (win, frame) => win.frameOf('HTMLIFrameElement', frame).contentWindow,
    'an iframe\'s contentDocument': (win, frame) => {
      win.frameOf('HTMLIFrameElement', frame).contentDocument;
      return frame;
    },
    'a frame\'s contentWindow': (win, frame) => win.frameOf('HTMLFrameElement', frame).contentWindow,
    'an object\'s contentWindow': (win, frame) => win.frameOf('HTMLObjectElement', frame).contentWindow,
    // An empty frame fires its load event while it is inserted, before the script that
    // inserted it gets it back (reached later by its index, say).
    'the load event of an inserted frame': (win, frame) => {
      win.document.dispatchLoad(win.frameOf('HTMLIFrameElement', frame));
      return frame;
    },
    'the load event of a frame in a shadow tree': (win, frame) => {
      const root = new win.Element().attachShadow({ mode: 'closed' });
      root.dispatchLoad(win.frameOf('HTMLIFrameElement', frame));
      return frame;
    },
    'a frame in a frame': (win, frame) => {
      const middle = makeWindow();
      win.frameOf('HTMLIFrameElement', middle).contentWindow;
      return middle.frameOf('HTMLIFrameElement', frame).contentWindow;
    },
  };
  for (const [way, reach] of Object.entries(ways)) {
    const win = makeWindow();
    ruleWindow(win);
    const frame = makeWindow();
    assert.deepEqual(reachable(frame), UNRULED, 'a stand-in frame starts without the rules');
    const reached = reach(win, frame);
    assert.equal(reached, frame, way);
    assert.deepEqual(reachable(frame), RULED, way);
  }
});

test('a script cannot put back the frame elements\' own ways to their windows', () => {
  const win = makeWindow();
  ruleWindow(win);
  for (const kind of ['HTMLIFrameElement', 'HTMLFrameElement', 'HTMLObjectElement']) {
    for (const name of ['contentWindow', 'contentDocument']) {
      assert.throws(() => Object.defineProperty(win[kind].prototype, name, { get: () => null }), TypeError, `${kind}.${name}`);
    }
  }
  assert.throws(() => Object.defineProperty(win.Element.prototype, 'attachShadow', { value: () => null }), TypeError);
  // An element with no window of its own answers as the engine does.
  assert.equal(win.frameOf('HTMLIFrameElement', undefined).contentWindow, null);
});

// The rules every document of the planner's page lives by, run by the shell
// (shell_page.cpp) in the page's own world, in every frame as well.
//
// WebRTC reaches the network past the page's Content-Security-Policy (STUN and TURN, over
// UDP and TCP, to any address a script names); the planner has no use for it, so no
// window gets a constructor to start a connection with. The engine is also started
// without UDP for it (application.cpp).
//
// No page but the planner may exist: window.open (and document.open with an address,
// which is the same call) answers null, as a blocked popup does, and asks the engine for
// nothing.
//
// The planner has no frames, but a script can make one, and the engine does not run these
// rules in a frame's first empty document. A frame's window is therefore put under them
// as soon as it exists (its load event, which an empty frame fires while it is inserted)
// and whenever it is reached through its element, before the caller gets it.
(function () {
  'use strict';
  var ruled = new WeakSet();
  var frameWindowGetters = [];
  function frameWindowOf(owner) {
    for (var i = 0; i < frameWindowGetters.length; i++) {
      try { return frameWindowGetters[i].call(owner); } catch (e) {}
    }
    return null;
  }
  function ruleFrameOf(owner) {
    var frame = frameWindowOf(owner);
    if (frame) {
      try { rule(frame); } catch (e) {}
    }
    return frame;
  }
  // An empty frame fires its load event while it is being inserted, before the script
  // that inserted it can reach it; in a shadow tree the event stops at the tree's root.
  function watchFrameLoads(root) {
    root.addEventListener('load', function (event) { ruleFrameOf(event.target); }, true);
  }
  function ruleFrameOwners(owner) {
    var windowOf = Object.getOwnPropertyDescriptor(owner, 'contentWindow').get;
    var documentOf = Object.getOwnPropertyDescriptor(owner, 'contentDocument').get;
    frameWindowGetters.push(windowOf);
    Object.defineProperty(owner, 'contentWindow', {
      get: function contentWindow() { return ruleFrameOf(this); }, enumerable: true, configurable: false,
    });
    Object.defineProperty(owner, 'contentDocument', {
      get: function contentDocument() { ruleFrameOf(this); return documentOf.call(this); }, enumerable: true, configurable: false,
    });
  }
  function rule(win) {
    if (ruled.has(win)) return;
    ruled.add(win);
    ['RTCPeerConnection', 'webkitRTCPeerConnection'].forEach(function (name) {
      try { delete win[name]; } catch (e) {}
    });
    try {
      Object.defineProperty(win, 'open', {
        value: function open() { return null; }, writable: false, configurable: false,
      });
    } catch (e) {}
    try {
      var documentOpen = win.Document.prototype.open;
      Object.defineProperty(win.Document.prototype, 'open', {
        value: function open() { return arguments.length > 2 ? null : documentOpen.apply(this, arguments); },
        writable: false,
        configurable: false,
      });
    } catch (e) {}
    ['HTMLIFrameElement', 'HTMLFrameElement', 'HTMLObjectElement'].forEach(function (name) {
      try { ruleFrameOwners(win[name].prototype); } catch (e) {}
    });
    try {
      var shadowOf = win.Element.prototype.attachShadow;
      Object.defineProperty(win.Element.prototype, 'attachShadow', {
        value: function attachShadow() {
          var root = shadowOf.apply(this, arguments);
          watchFrameLoads(root);
          return root;
        },
        writable: false,
        configurable: false,
      });
    } catch (e) {}
    try { watchFrameLoads(win.document); } catch (e) {}
  }
  rule(window);
})();

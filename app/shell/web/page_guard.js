// The guard of the planner's page, run by the shell (shell_page.cpp) in a world of its
// own, which the page's scripts can neither see nor change.
//
// Qt 6.4 reports a link the user clicked and an address a script assigned alike, and a
// gesture behind window.open() may be a click anywhere that a planted handler turned
// into a request. What counts as following a link is the user's own click (never one a
// script dispatched) on a link of a rendered description; the shell asks here, through
// window.__quelmoraFollowedLink, before it opens anything outside.
//
// One document holds everything not yet saved, and the engine replaces it without asking
// the shell at all for some addresses: about:blank, which a script may assign, and
// about:blank#blocked, which it shows for an address it refuses (one that does not parse,
// or one longer than it takes) whether a link or a script asked for it. Every navigation
// of the page is therefore weighed here, before it starts, and cancelled unless it
// reloads the page, jumps within it, or goes to an outside address the engine takes,
// which the shell then refuses to load and judges. A link followed into a new window
// (a middle click) never replaces the page; the shell discards that window.
(function () {
  'use strict';
  var OUTSIDE = ['http:', 'https:', 'mailto:', 'irc:', 'ircs:', 'xmpp:'];
  // The engine's bound on an address, counted on the address as written out in full,
  // percent-encoding and all: 720 KB of Hangul in a link is over it.
  var MAX_ADDRESS_LENGTH = 2 * 1024 * 1024;
  var followed = null;

  function usableAddress(address) {
    var url;
    try { url = new URL(address); } catch (e) { return null; }
    return url.href.length <= MAX_ADDRESS_LENGTH ? url : null;
  }

  function keepsPage(event) {
    var destination = usableAddress(event.destination.url);
    if (!destination) return false;
    if (event.navigationType === 'reload' || event.hashChange) return true;
    return OUTSIDE.indexOf(destination.protocol) >= 0;
  }

  window.addEventListener('click', function (event) {
    var target = event.isTrusted ? event.target : null;
    var link = target && target.closest ? target.closest('.markdown-body a[href]') : null;
    followed = link && !event.defaultPrevented ? link.href : null;
  }, true);
  window.__quelmoraFollowedLink = function (url) {
    var matched = followed !== null && followed === new URL(url).href;
    if (matched) followed = null;
    return matched;
  };
  if (window.navigation) {
    window.navigation.addEventListener('navigate', function (event) {
      if (event.cancelable && !keepsPage(event)) event.preventDefault();
    });
  }
})();

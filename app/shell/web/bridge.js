// window.quelmora.invoke(name, args, options): the page's one way into the program. Each call goes
// over Qt's web channel to the shell's Bridge::invoke and settles with its reply; calls
// made before the channel is up wait for it, so the page may invoke at once.
//
// The shell runs this inside a function after Qt's channel client (qwebchannel.js), whose
// `QWebChannel` it uses, and after `CALL_LIMIT` ({ maxChars, tooLargeText }: the largest
// call, command name and argument text in UTF-16 units, and the refusal's text); none of
// them leaves anything in the page's globals but window.quelmora.
//
// A call larger than the limit is refused here, before it is sent. Qt parses whatever
// arrives on its transport whole, on the window's thread, before the shell can look at
// it; so the transport the page's scripts can reach is a stand-in that hands on only
// messages a call within the limit can make, and Qt's own stays inside this function.
(function () {
  'use strict';
  if (window.quelmora || location.protocol !== 'quelmora:' || typeof qt === 'undefined') return;
  // The channel's envelope writes the argument text as a JSON string again, which at
  // most doubles it.
  var maxMessageChars = 2 * CALL_LIMIT.maxChars + 4096;
  function guardTransport(own) {
    var send = own.send;
    var standIn = {
      onmessage: null,
      send: function (message) {
        if (typeof message !== 'string' || message.length > maxMessageChars) {
          throw new RangeError(CALL_LIMIT.tooLargeText);
        }
        send.call(own, message);
      },
    };
    // The engine hands each reply to qt.webChannelTransport.onmessage as it finds it then.
    Object.defineProperty(qt, 'webChannelTransport', { value: standIn, writable: false, configurable: false });
    Object.defineProperty(window, 'qt', { value: qt, writable: false, configurable: false });
    return standIn;
  }
  var transport = guardTransport(qt.webChannelTransport);
  var pending = new Map();
  var nextId = 1;
  var ready = new Promise(function (resolve) {
    new QWebChannel(transport, function (channel) {
      var bridge = channel.objects.quelmora;
      bridge.replied.connect(function (id, ok, text) {
        var call = pending.get(id);
        if (!call) return;
        pending.delete(id);
        if (!ok) { call.reject(text); return; }
        try { call.resolve(JSON.parse(text)); } catch (e) { call.reject(String(e)); }
      });
      resolve(bridge);
    });
  });
  // The lengths of the strings a call carries, counted without writing its JSON text:
  // a call whose strings alone pass the limit is refused before JSON.stringify copies
  // them (seconds for a few hundred megabytes). Objects with a toJSON of their own are
  // left to the count of the written text.
  function stringsPass(value, limit) {
    var total = 0;
    var stack = [value];
    var seen = new Set();
    while (stack.length > 0) {
      var item = stack.pop();
      if (typeof item === 'string') {
        total += item.length;
        if (total > limit) return true;
      } else if (item !== null && typeof item === 'object' && !seen.has(item) && typeof item.toJSON !== 'function') {
        seen.add(item);
        for (var key in item) {
          if (Object.prototype.hasOwnProperty.call(item, key)) stack.push(item[key]);
        }
      }
    }
    return false;
  }
  // options.busyWaitMs: how long a change may wait for another program's hold on the data
  // file before it fails, when shorter than the core's own wait.
  function busyWaitOf(options) {
    var ms = options !== null && typeof options === 'object' ? options.busyWaitMs : undefined;
    return typeof ms === 'number' && ms >= 0 && ms < Infinity ? Math.floor(ms) : -1;
  }
  function invoke(name, args, options) {
    return new Promise(function (resolve, reject) {
      var text;
      name = String(name);
      try {
        if (stringsPass([name, args], CALL_LIMIT.maxChars)) {
          reject(CALL_LIMIT.tooLargeText);
          return;
        }
        text = JSON.stringify(args === undefined || args === null ? {} : args);
      } catch (e) {
        reject(String(e));
        return;
      }
      if (name.length + text.length > CALL_LIMIT.maxChars) {
        reject(CALL_LIMIT.tooLargeText);
        return;
      }
      var busyWait = busyWaitOf(options);
      ready.then(function (bridge) {
        var id = nextId++;
        pending.set(id, { resolve: resolve, reject: reject });
        if (busyWait >= 0) bridge.invoke_with_busy_wait(id, name, text, busyWait);
        else bridge.invoke(id, name, text);
      });
    });
  }
  Object.defineProperty(window, 'quelmora', {
    value: Object.freeze({ invoke: invoke }),
    writable: false,
    configurable: false,
    enumerable: false,
  });
})();

// window.quelmora.invoke(name, args): the page's one way into the program. Each call goes
// over Qt's web channel to the shell's Bridge::invoke and settles with its reply; calls
// made before the channel is up wait for it, so the page may invoke at once.
//
// The shell runs this inside a function after Qt's channel client (qwebchannel.js), whose
// `QWebChannel` it uses; neither leaves anything in the page's globals but
// window.quelmora.
(function () {
  'use strict';
  if (window.quelmora || location.protocol !== 'quelmora:' || typeof qt === 'undefined') return;
  var pending = new Map();
  var nextId = 1;
  var ready = new Promise(function (resolve) {
    new QWebChannel(qt.webChannelTransport, function (channel) {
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
  function invoke(name, args) {
    return new Promise(function (resolve, reject) {
      var text;
      try {
        text = JSON.stringify(args === undefined || args === null ? {} : args);
      } catch (e) {
        reject(String(e));
        return;
      }
      name = String(name);
      ready.then(function (bridge) {
        var id = nextId++;
        pending.set(id, { resolve: resolve, reject: reject });
        bridge.invoke(id, name, text);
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

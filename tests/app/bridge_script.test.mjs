// The script the shell puts into the page as window.quelmora (app/shell/web/bridge.js,
// compiled into the program), run in a bare context with a stand-in for Qt's
// channel: what reaches the shell's invoke slot, in which order, and what each page call
// settles with. What the start reads ahead is the shell's (tests/app/invoke_test.cpp).
//
// usage: node --test bridge_script.test.mjs   (QUELMORA_BRIDGE_SCRIPT names bridge.js)

import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';
import vm from 'node:vm';

const here = path.dirname(fileURLToPath(import.meta.url));
const bridgeScript = readFileSync(
  process.env.QUELMORA_BRIDGE_SCRIPT ?? path.resolve(here, '../../app/shell/web/bridge.js'),
  'utf8',
);

// A page with the script installed, as the shell runs it: inside a function that first
// defines Qt's channel client, here a stand-in the test drives, and the call limit. `sent`
// lists every call that reached the shell as [name, arguments text]; `answer(name, ok,
// text)` replies to the oldest unanswered one of that name; `channelUp()` completes the
// channel's handshake. `transport` is Qt's own transport, `rawSent` what went out on it.
function loadPage({ protocol = 'quelmora:', maxChars = 8000000 } = {}) {
  const sent = [];
  const rawSent = [];
  const listeners = [];
  const bridge = {
    invoke: (id, name, text) => sent.push({ id, name, text, answered: false }),
    invoke_with_busy_wait: (id, name, text, busyWaitMs) => sent.push({ id, name, text, busyWaitMs, answered: false }),
    replied: { connect: (listener) => listeners.push(listener) },
  };
  const transport = { bridge, send: (message) => rawSent.push(message) };
  const context = { location: { protocol }, qt: { webChannelTransport: transport }, transport };
  context.window = context;
  vm.createContext(context);
  const channelClient = `
    var QWebChannel = function (given, ready) {
      transport.given = given;
      transport.channelReady = function () { ready({ objects: { quelmora: transport.bridge } }); };
    };
    var CALL_LIMIT = ${JSON.stringify({ maxChars, tooLargeText: TOO_LARGE })};`;
  const run = () => vm.runInContext(`(function () {\n${channelClient}\n${bridgeScript}\n})();`, context);
  run();
  return {
    context,
    transport,
    rawSent,
    run,
    invoke: (name, args, options) => context.quelmora.invoke(name, args, options),
    sent: () => sent.map(({ name, text }) => [name, text]),
    busyWaits: () => sent.map(({ name, busyWaitMs }) => [name, busyWaitMs]),
    channelUp: () => transport.channelReady(),
    answer(name, ok, text) {
      const call = sent.find((c) => c.name === name && !c.answered);
      assert.ok(call, `no unanswered call of ${name}`);
      call.answered = true;
      for (const listener of listeners) listener(call.id, ok, text);
    },
  };
}

const TOO_LARGE = '보내는 내용이 너무 큽니다: 한 번에 800만 자까지 보낼 수 있습니다';

const settle = () => new Promise((resolve) => setImmediate(resolve));

// Values parsed inside the page's context have that context's prototypes.
const plain = async (promise) => JSON.parse(JSON.stringify(await promise));

test('calls made before the channel is up wait for it and go out in the order made, and nothing else', async () => {
  const page = loadPage();
  const priorities = page.invoke('get_priorities', { date: '2026-12-17' });
  const board = page.invoke('get_kanban_items');
  await settle();
  assert.deepEqual(page.sent(), [], 'nothing is sent before the channel is up');
  page.channelUp();
  await settle();
  assert.deepEqual(page.sent(), [
    ['get_priorities', '{"date":"2026-12-17"}'],
    ['get_kanban_items', '{}'],
  ]);
  page.answer('get_kanban_items', true, '{"backlog":[]}');
  page.answer('get_priorities', true, '[]');
  assert.deepEqual(await plain(priorities), []);
  assert.deepEqual(await plain(board), { backlog: [] });
});

test('each call settles with its own reply, whatever order the replies come in', async () => {
  const page = loadPage();
  page.channelUp();
  const first = page.invoke('get_brain_dump_items');
  const second = page.invoke('get_brain_dump_items', {});
  await settle();
  page.answer('get_brain_dump_items', true, '[{"id":"n1"}]');
  page.answer('get_brain_dump_items', true, '[{"id":"n2"}]');
  assert.deepEqual(await plain(second), [{ id: 'n2' }]);
  assert.deepEqual(await plain(first), [{ id: 'n1' }]);
  assert.equal(page.sent().length, 2, 'every call is sent: the page side keeps no replies');
});

test('a board call with arguments is sent as it is', async () => {
  const page = loadPage();
  page.channelUp();
  const odd = page.invoke('get_kanban_items', { column: 'ready' });
  await settle();
  assert.deepEqual(page.sent().at(-1), ['get_kanban_items', '{"column":"ready"}']);
  page.answer('get_kanban_items', false, 'unknown field `column`, there are no fields');
  await assert.rejects(odd, (error) => error === 'unknown field `column`, there are no fields');
});

// What a call sends and what it settles with, for the arguments and replies a page can meet.
const CALLS = [
  { what: 'no arguments', name: 'get_dates_with_data', args: undefined, sends: '{}', reply: [true, '["2026-12-17"]'], settles: ['2026-12-17'] },
  { what: 'null arguments', name: 'empty_trash', args: null, sends: '{}', reply: [true, 'null'], settles: null },
  { what: 'a name that is not a text', name: 42, args: {}, sends: '{}', sentName: '42', reply: [false, 'Command 42 not found'], rejects: 'Command 42 not found' },
  { what: 'a reply that is not JSON', name: 'get_stats', args: { startDate: 'a', endDate: 'b' }, sends: '{"startDate":"a","endDate":"b"}', reply: [true, '{oops'], rejects: /SyntaxError/ },
];

for (const call of CALLS) {
  test(`a call with ${call.what}`, async () => {
    const page = loadPage();
    page.channelUp();
    const result = page.invoke(call.name, call.args);
    await settle();
    const name = call.sentName ?? call.name;
    assert.deepEqual(page.sent(), [[name, call.sends]]);
    page.answer(name, ...call.reply);
    if ('settles' in call) assert.deepEqual(await plain(result), call.settles);
    else if (call.rejects instanceof RegExp) await assert.rejects(result, (error) => call.rejects.test(error));
    else await assert.rejects(result, (error) => error === call.rejects);
  });
}

test('arguments that cannot be written as JSON reject at once, and nothing is sent', async () => {
  const page = loadPage();
  page.channelUp();
  await assert.rejects(page.invoke('get_priorities', { date: 1n }), (error) => /BigInt/.test(error));
  const throwing = { get date() { throw new Error('no date'); } };
  await assert.rejects(page.invoke('get_priorities', throwing), (error) => error === 'Error: no date');
  assert.deepEqual(page.sent(), []);
});

test('window.quelmora is fixed, is the only global the script adds, and is defined once', async () => {
  const page = loadPage();
  const before = Object.keys(page.context).sort();
  const descriptor = Object.getOwnPropertyDescriptor(page.context, 'quelmora');
  assert.equal(descriptor.writable, false);
  assert.equal(descriptor.configurable, false);
  assert.ok(Object.isFrozen(page.context.quelmora));
  assert.equal(page.context.QWebChannel, undefined, "Qt's channel client stays inside the script's function");
  const first = page.context.quelmora;
  page.run();
  assert.equal(page.context.quelmora, first, 'a second run leaves the first definition');
  assert.deepEqual(Object.keys(page.context).sort(), before);
});

test('outside the program\'s own scheme the script defines nothing', () => {
  const page = loadPage({ protocol: 'https:' });
  assert.equal(page.context.quelmora, undefined);
});

test('a call of the limit\'s size is sent, and one a unit larger is refused with its text and never sent', async () => {
  const page = loadPage({ maxChars: 40 });
  page.channelUp();
  // "save" (4) and {"t":"…"} (8 + the text): 40 units in all at 28 characters.
  const atLimit = JSON.stringify({ t: 'a'.repeat(28) });
  assert.equal('save'.length + atLimit.length, 40);
  page.invoke('save', { t: 'a'.repeat(28) });
  await settle();
  assert.deepEqual(page.sent(), [['save', atLimit]]);
  await assert.rejects(page.invoke('save', { t: 'a'.repeat(29) }), (error) => error === TOO_LARGE);
  await assert.rejects(page.invoke('s'.repeat(41), {}), (error) => error === TOO_LARGE, 'the name counts too');
  await settle();
  assert.equal(page.sent().length, 1);
});

test('a call whose strings alone pass the limit is refused before its JSON text is written', async () => {
  const page = loadPage({ maxChars: 40 });
  page.channelUp();
  vm.runInContext('var written = 0; var stringify = JSON.stringify; JSON.stringify = function () { written += 1; return stringify.apply(JSON, arguments); };', page.context);
  const written = () => vm.runInContext('written', page.context);
  const nested = { block: { title: 'a'.repeat(20), tags: ['b'.repeat(10), { note: 'c'.repeat(7) }] } };
  await assert.rejects(page.invoke('save', nested), (error) => error === TOO_LARGE);
  assert.equal(written(), 0);
  // A call whose strings fit is written and measured whole.
  page.invoke('save', { a: 'a'.repeat(20) });
  await settle();
  assert.equal(written(), 1);
  assert.deepEqual(page.sent(), [['save', `{"a":"${'a'.repeat(20)}"}`]]);
});

test('the page\'s scripts reach only a stand-in of Qt\'s transport, which hands on only messages within the limit', () => {
  const page = loadPage({ maxChars: 40 });
  const reachable = page.context.qt.webChannelTransport;
  assert.notEqual(reachable, page.transport);
  assert.equal(page.transport.given, reachable, "Qt's channel client talks through the stand-in too");
  // The channel's envelope may double the argument text: 2 × 40 + 4096 units pass.
  reachable.send('m'.repeat(4176));
  assert.deepEqual(page.rawSent.map((message) => message.length), [4176]);
  assert.throws(() => reachable.send('m'.repeat(4177)), (error) => error.name === 'RangeError' && error.message === TOO_LARGE);
  assert.throws(() => reachable.send({ length: 1 }), (error) => error.message === TOO_LARGE);
  assert.equal(page.rawSent.length, 1);
  // Neither the stand-in nor the object that holds it can be swapped for Qt's own again.
  vm.runInContext('qt.webChannelTransport = transport; window.qt = { webChannelTransport: transport };', page.context);
  assert.equal(page.context.qt.webChannelTransport, reachable);
});

test('a call with a busy wait of its own carries it to the shell; calls without one, or with no number, do not', async () => {
  const page = loadPage();
  page.channelUp();
  const rows = [
    [{ busyWaitMs: 200 }, 200],
    [{ busyWaitMs: 0 }, 0],
    [{ busyWaitMs: 150.7 }, 150],
    [undefined, undefined],
    [{}, undefined],
    [{ busyWaitMs: -1 }, undefined],
    [{ busyWaitMs: '200' }, undefined],
    [{ busyWaitMs: Infinity }, undefined],
  ];
  for (const [options] of rows) page.invoke('save_priorities', { date: '2026-12-17', priorities: [] }, options);
  await settle();
  assert.deepEqual(page.busyWaits(), rows.map(([, sent]) => ['save_priorities', sent]));
});

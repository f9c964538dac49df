// The script the shell puts into the page as window.quelmora, run in a bare context with
// a stand-in for Qt's channel: what reaches the shell's invoke slot, in which order, and
// what each page call settles with.
//
// usage: node --test bridge_script.test.mjs   (QUELMORA_BRIDGE_SOURCE names bridge.cpp)

import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { test } from 'node:test';
import { fileURLToPath } from 'node:url';
import vm from 'node:vm';

const here = path.dirname(fileURLToPath(import.meta.url));
const bridgeSource =
  process.env.QUELMORA_BRIDGE_SOURCE ?? path.resolve(here, '../../app/shell/web/bridge.cpp');

// The raw string between R"JS( and )JS" in bridge.cpp; %1 is where the shell puts
// qwebchannel.js, here a stand-in channel the test drives.
function bridgeScript() {
  const source = readFileSync(bridgeSource, 'utf8');
  const start = source.indexOf('R"JS(');
  const end = source.indexOf(')JS"', start);
  assert.ok(start >= 0 && end > start, 'the bridge script was not found in bridge.cpp');
  return source.slice(start + 'R"JS('.length, end);
}

const STAND_IN_CHANNEL = `
  module.exports.QWebChannel = function (transport, ready) {
    transport.channelReady = function () { ready({ objects: { quelmora: transport.bridge } }); };
  };
`;

// A page with the script installed. `sent` lists every call that reached the shell as
// [name, arguments text]; `answer(name, ok, text)` replies to the oldest unanswered one
// of that name; `channelUp()` completes the channel's handshake.
function loadPage() {
  const sent = [];
  const listeners = [];
  const bridge = {
    invoke: (id, name, text) => sent.push({ id, name, text, answered: false }),
    replied: { connect: (listener) => listeners.push(listener) },
  };
  const transport = { bridge };
  const context = { location: { protocol: 'quelmora:' }, qt: { webChannelTransport: transport } };
  context.window = context;
  vm.createContext(context);
  vm.runInContext(bridgeScript().replace('%1', STAND_IN_CHANNEL), context);
  return {
    invoke: (name, args) => context.quelmora.invoke(name, args),
    sent: () => sent.map(({ name, text }) => [name, text]),
    channelUp: () => transport.channelReady(),
    answer(name, ok, text) {
      const call = sent.find((c) => c.name === name && !c.answered);
      assert.ok(call, `no unanswered call of ${name}`);
      call.answered = true;
      for (const listener of listeners) listener(call.id, ok, text);
    },
  };
}

const settle = () => new Promise((resolve) => setImmediate(resolve));

// Values parsed inside the page's context have that context's prototypes.
const plain = async (promise) => JSON.parse(JSON.stringify(await promise));

test('the two boards are asked for as the channel comes up, before any call of the page', async () => {
  const page = loadPage();
  const priorities = page.invoke('get_priorities', { date: '2026-12-17' });
  page.channelUp();
  await settle();
  assert.deepEqual(page.sent(), [
    ['get_brain_dump_items', '{}'],
    ['get_kanban_items', '{}'],
    ['get_priorities', '{"date":"2026-12-17"}'],
  ]);
  page.answer('get_priorities', true, '[]');
  assert.deepEqual(await plain(priorities), []);
});

test("the page's first board calls take the early replies, and are not sent again", async () => {
  const page = loadPage();
  page.channelUp();
  page.answer('get_kanban_items', true, '{"backlog":[],"ready":[{"id":"k1"}]}');
  page.answer('get_brain_dump_items', true, '[{"id":"n1","text":"메모"}]');
  // The reads a start sends and the shell's own calls leave them held.
  const between = [
    page.invoke('get_priorities', { date: '2026-12-17' }),
    page.invoke('get_time_blocks', { date: '2026-12-17' }),
    page.invoke('get_incomplete_priorities', { date: '2026-12-16' }),
    page.invoke('get_dates_with_data'),
    page.invoke('plugin:notification|is_permission_granted'),
  ];
  const notes = await plain(page.invoke('get_brain_dump_items'));
  const board = await plain(page.invoke('get_kanban_items', {}));
  assert.deepEqual(notes, [{ id: 'n1', text: '메모' }]);
  assert.deepEqual(board, { backlog: [], ready: [{ id: 'k1' }] });
  assert.equal(page.sent().filter(([name]) => name === 'get_kanban_items').length, 1);
  assert.equal(page.sent().filter(([name]) => name === 'get_brain_dump_items').length, 1);
  assert.equal(between.length, 5);

  // Each early reply answers one call: the next one is read afresh.
  const again = page.invoke('get_kanban_items');
  await settle();
  assert.equal(page.sent().filter(([name]) => name === 'get_kanban_items').length, 2);
  page.answer('get_kanban_items', true, '{"backlog":[]}');
  assert.deepEqual(await plain(again), { backlog: [] });
});

// Each of these may change the boards, so a board call after it must see the change.
const CHANGES = [
  ['add_kanban_item', { text: '새 카드', column: 'ready', description: '' }],
  ['save_priorities', { date: '2026-12-17', priorities: [] }],
  ['get_trashed_items', {}],
  ['import_ics', { path: '/tmp/a.ics', date: '2026-12-17' }],
];

for (const [name, args] of CHANGES) {
  test(`${name} sent first drops the held boards; the board calls after it are sent afresh`, async () => {
    const page = loadPage();
    page.channelUp();
    page.answer('get_kanban_items', true, '{"ready":[]}');
    page.answer('get_brain_dump_items', true, '[]');
    void page.invoke(name, args);
    const board = page.invoke('get_kanban_items');
    const notes = page.invoke('get_brain_dump_items');
    await settle();
    assert.deepEqual(page.sent().slice(2), [
      [name, JSON.stringify(args)],
      ['get_kanban_items', '{}'],
      ['get_brain_dump_items', '{}'],
    ]);
    page.answer('get_kanban_items', true, '{"ready":[{"id":"new"}]}');
    page.answer('get_brain_dump_items', true, '[{"id":"n2"}]');
    assert.deepEqual(await plain(board), { ready: [{ id: 'new' }] });
    assert.deepEqual(await plain(notes), [{ id: 'n2' }]);
  });
}

test('a board call with arguments is sent as it is', async () => {
  const page = loadPage();
  page.channelUp();
  page.answer('get_kanban_items', true, '{}');
  const odd = page.invoke('get_kanban_items', { column: 'ready' });
  await settle();
  assert.deepEqual(page.sent().at(-1), ['get_kanban_items', '{"column":"ready"}']);
  page.answer('get_kanban_items', false, 'unknown field `column`, there are no fields');
  await assert.rejects(odd, (error) => error === 'unknown field `column`, there are no fields');
});

test('an early read that failed rejects the call that takes it, with the core\'s text', async () => {
  const page = loadPage();
  page.channelUp();
  page.answer('get_brain_dump_items', false, 'database is locked');
  await settle();
  await assert.rejects(page.invoke('get_brain_dump_items'), (error) => error === 'database is locked');
});

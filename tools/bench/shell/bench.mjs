// Speed of the desktop program in a virtual X display, beside the bare engine (a Qt
// WebEngine window on a page of one accent-coloured square, bare_engine.cpp) and a bare
// Chromium window on the same built page (run through run.sh, which provides the display
// and the tools):
//
//   cold start  process start -> the first frame on screen that shows the loaded planner,
//               or the bare engine's square (the X server's pixels are watched for the
//               accent colour of today's cell in the calendar; no DevTools client is
//               attached), fresh folders each run
//   memory      PSS, own memory (Pss_Dirty + SwapPss: what the program wrote, each page
//               once) and USS (Private_Clean + Private_Dirty, which depends on what
//               else runs), each summed over every process of the program, 2 s after
//               that frame
//   runs        interleaved: program empty, bare engine, Chromium empty, program ten
//               years, ...
//   drag        a card dragged between kanban columns on the ten-years board: latency of
//               the pointer event that starts the drag, of the moves, and of the drop
//               until the move shows (the card gone from its column, the other
//               column's counter one up) and, apart, until the drop animation is over
//               (DevTools attached; with a baseline build, its windows in turn)
//   invoke      round trip of get_priorities from the page on the ten-years database
//   preview     opening a card's dialog (once the window has been idle) until its Markdown
//               preview holds text, until its top is rendered and until the whole is, each
//               painted, and the longest task of the window meanwhile, for long and
//               pathological descriptions, seen by a MutationObserver that looks only at
//               what changed (preview_probe.mjs); on QUELMORA_BENCH_PROBE_CASES the same
//               with the probe's work doubled and with the earlier probe, to show its cost
//               (QUELMORA_BENCH_BASELINE_EXE=<older build> interleaves that build's runs)
//   dialogs     a key typed into the palette until it shows, and the frames a second of an
//               open dialog, on the ten-years database (dialogs.mjs; with a baseline build,
//               its windows in turn)
import { spawn, execFile } from 'node:child_process';
import { once } from 'node:events';
import fs from 'node:fs/promises';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { promisify } from 'node:util';
import { exePath, invokeToolPath, launchApp, makeAppFolder, removeFolder, sleep, waitFor } from '../../../tests/e2e/harness.mjs';
import { skipCarryOver } from './carry_over.mjs';
import { dialogBenchmark, dialogRows } from './dialogs.mjs';
import { PROBES } from './preview_probe.mjs';

const run = promisify(execFile);
const RUNS = Number(process.env.QUELMORA_BENCH_RUNS ?? 5);
const DRAGS = Number(process.env.QUELMORA_BENCH_DRAGS ?? 4);
const INVOKES = Number(process.env.QUELMORA_BENCH_INVOKES ?? 1000);
const SETTLE_MS = 2000;
// Which parts run: a comma-separated subset of start, drag, preview, dialogs (all by default).
const ALL_PARTS = ['start', 'drag', 'preview', 'dialogs'];
const PARTS = new Set((process.env.QUELMORA_BENCH_PARTS ?? ALL_PARTS.join(',')).split(',').map((p) => p.trim()));
const START_TIMEOUT_MS = 60000;

const buildDir = path.resolve(path.dirname(exePath()), '..');
const FIRST_FRAME = process.env.QUELMORA_FIRST_FRAME ?? path.join(buildDir, 'bench-shell', 'first-frame');
const MAKE_DB = path.join(buildDir, 'tools', 'bench', 'quelmora-make-bench-db');
const UI_DIST = path.join(buildDir, 'ui-dist');
const CHROMIUM = process.env.QUELMORA_BENCH_CHROMIUM ?? 'chromium';
const BARE_ENGINE = process.env.QUELMORA_BENCH_BARE_ENGINE ?? path.join(buildDir, 'tools', 'bench', 'shell', 'quelmora-bare-engine');

// --accent behind today's cell in the month calendar and the sidebar's logo: drawn only
// once the planner has loaded, never by the loading screen. The bare engine's page is a
// square of it.
const LOADED_COLOUR = 'e8734a';
const LOADED_MIN_PIXELS = 300;
// The window opens at the screen's top left (no window manager); the calendar's cell for
// today lies within this region in every window, below Chromium's own title bar too, and
// so does the bare engine's square.
const WATCH_REGION = ['0', '0', '700', '500'];

const isRoot = process.getuid?.() === 0;

// ---- processes and memory -----------------------------------------------------------

async function processTable() {
  const table = [];
  for (const entry of await fs.readdir('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = await fs.readFile(`/proc/${entry}/stat`, 'utf8');
      const ppid = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      const cmdline = (await fs.readFile(`/proc/${entry}/cmdline`, 'utf8')).replace(/\0/g, ' ');
      table.push({ pid: Number(entry), ppid, cmdline });
    } catch {
      // the process ended while we looked
    }
  }
  return table;
}

// The process, its descendants, and any process whose command line names `marker` (a
// helper that detached itself, such as Chromium's crash handler).
async function processesOf(pid, marker) {
  const table = await processTable();
  const all = new Set([pid]);
  let grew = true;
  while (grew) {
    grew = false;
    for (const p of table) {
      if (!all.has(p.pid) && (all.has(p.ppid) || (marker && p.cmdline.includes(marker)))) {
        all.add(p.pid);
        grew = true;
      }
    }
  }
  return [...all];
}

// One line of /proc/PID/smaps_rollup, in KiB. A kernel without the line (Pss_Dirty came
// with Linux 5.19) fails the measurement rather than counting it as nothing.
function rollupKiB(rollup, field) {
  const line = new RegExp(`^${field}:\\s+(\\d+) kB`, 'm').exec(rollup);
  if (!line) throw new Error(`/proc/PID/smaps_rollup has no ${field} line (Linux 5.19 or later is needed)`);
  return Number(line[1]);
}

// Memory summed over `pids`, in KiB:
// - pss: every page resident, a page that n processes map counted 1/n in each. The
//   engine's libraries are most of it, so it falls while another program maps them.
// - own: the pages the program wrote (its heaps, stacks, copied-on-write pages, the shared
//   memory between its processes; Pss_Dirty) and those of them swapped out (SwapPss).
//   Only its own processes map such pages, so the sum counts each once whatever else
//   runs (one shared with the X server, an image in MIT-SHM, counts half).
// - uss: Private_Clean + Private_Dirty, the pages no other process maps at that moment.
//   Not the program's own: the library pages it alone has loaded count until another
//   program maps the same files, and its processes' shared pages never count.
async function memoryKiB(pids) {
  const total = { pss: 0, own: 0, uss: 0 };
  for (const pid of pids) {
    let rollup;
    try {
      rollup = await fs.readFile(`/proc/${pid}/smaps_rollup`, 'utf8');
    } catch {
      continue; // ended meanwhile
    }
    total.pss += rollupKiB(rollup, 'Pss');
    total.own += rollupKiB(rollup, 'Pss_Dirty') + rollupKiB(rollup, 'SwapPss');
    total.uss += rollupKiB(rollup, 'Private_Clean') + rollupKiB(rollup, 'Private_Dirty');
  }
  return total;
}

async function endAll(proc, pids) {
  if (proc.exitCode === null && proc.signalCode === null) {
    proc.kill('SIGTERM');
    await Promise.race([once(proc, 'exit'), sleep(5000)]);
  }
  for (const pid of pids) {
    try {
      process.kill(pid, 'SIGKILL');
    } catch {
      // already gone
    }
  }
}

// ---- the pixel watcher --------------------------------------------------------------

async function startWatcher() {
  const watcher = spawn(FIRST_FRAME, [LOADED_COLOUR, String(LOADED_MIN_PIXELS), String(START_TIMEOUT_MS), ...WATCH_REGION], {
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  let out = '';
  let err = '';
  watcher.stdout.setEncoding('utf8');
  watcher.stderr.setEncoding('utf8');
  watcher.stderr.on('data', (chunk) => {
    err += chunk;
  });
  const lines = (async function* () {
    for await (const chunk of watcher.stdout) {
      out += chunk;
      let end;
      while ((end = out.indexOf('\n')) >= 0) {
        yield out.slice(0, end);
        out = out.slice(end + 1);
      }
    }
  })();
  const first = await lines.next();
  if (first.value !== 'ready') throw new Error(`the pixel watcher did not start: ${err}`);
  const seen = (async () => {
    const next = await lines.next();
    if (next.done || !next.value.startsWith('seen ')) throw new Error(`the loaded planner never showed: ${err}`);
    return Number(next.value.slice(5));
  })();
  return { seen, stop: () => watcher.kill() };
}

// ---- one cold start -----------------------------------------------------------------

async function measureStart(launch) {
  const watcher = await startWatcher();
  const started = Date.now();
  const { proc, marker, cleanup } = await launch();
  proc.on('error', () => watcher.stop());
  try {
    const seen = await watcher.seen;
    await sleep(SETTLE_MS);
    const pids = await processesOf(proc.pid, marker);
    const memory = await memoryKiB(pids);
    await endAll(proc, pids);
    return { ms: seen - started, pssMiB: memory.pss / 1024, ownMiB: memory.own / 1024, ussMiB: memory.uss / 1024, processes: pids.length };
  } catch (error) {
    watcher.stop();
    await endAll(proc, await processesOf(proc.pid, marker));
    throw error;
  } finally {
    await cleanup();
  }
}

// An earlier build of the program, measured in the same rounds for a before/after figure.
const BASELINE_EXE = process.env.QUELMORA_BENCH_BASELINE_EXE;

// The program as its user starts it: no DevTools, no test channel, no Chromium flags.
function launchProgram(template, exe) {
  return async () => {
    const dir = await makeAppFolder();
    if (exe) await fs.copyFile(exe, path.join(dir, 'app', 'quelmora'));
    if (template) {
      await fs.mkdir(path.join(dir, 'app', 'data', 'attachments'), { recursive: true });
      await fs.copyFile(template, path.join(dir, 'app', 'data', 'quelmora.db'));
    }
    const xdg = (sub) => path.join(dir, 'xdg', sub);
    const env = { ...process.env, XDG_DATA_HOME: xdg('data'), XDG_CACHE_HOME: xdg('cache'), XDG_CONFIG_HOME: xdg('config'), XDG_RUNTIME_DIR: xdg('runtime') };
    delete env.QTWEBENGINE_CHROMIUM_FLAGS;
    delete env.QTWEBENGINE_REMOTE_DEBUGGING;
    delete env.QUELMORA_E2E_CONTROL;
    if (isRoot) env.QTWEBENGINE_DISABLE_SANDBOX = '1';
    const proc = spawn(path.join(dir, 'app', 'quelmora'), [], { cwd: dir, stdio: 'ignore', env });
    return { proc, marker: dir, cleanup: () => fs.rm(dir, { recursive: true, force: true }) };
  };
}

function launchChromium(url) {
  return async () => {
    const profile = await fs.mkdtemp(path.join(os.tmpdir(), 'quelmora-bench-chromium-'));
    const args = [
      `--app=${url}`,
      `--user-data-dir=${profile}`,
      '--no-first-run',
      '--no-default-browser-check',
      '--password-store=basic',
      '--window-position=0,0',
      '--window-size=1200,800',
      ...(isRoot ? ['--no-sandbox'] : []),
    ];
    const proc = spawn(CHROMIUM, args, { stdio: 'ignore', env: { ...process.env, XDG_CONFIG_HOME: profile, XDG_CACHE_HOME: profile } });
    return { proc, marker: profile, cleanup: () => fs.rm(profile, { recursive: true, force: true }) };
  };
}

// The bare engine (bare_engine.cpp, built with the benchmarks): a Qt WebEngine window on
// a page with one square of the accent colour, composited as the program is. It starts as
// the program does: no DevTools, no Chromium flags, fresh folders for what Qt keeps.
function launchBareEngine() {
  return async () => {
    const dir = await fs.mkdtemp(path.join(os.tmpdir(), 'quelmora-bench-bare-'));
    const xdg = (sub) => path.join(dir, sub);
    const env = { ...process.env, XDG_DATA_HOME: xdg('data'), XDG_CACHE_HOME: xdg('cache'), XDG_CONFIG_HOME: xdg('config'), XDG_RUNTIME_DIR: xdg('runtime') };
    delete env.QTWEBENGINE_CHROMIUM_FLAGS;
    delete env.QTWEBENGINE_REMOTE_DEBUGGING;
    if (isRoot) env.QTWEBENGINE_DISABLE_SANDBOX = '1';
    await fs.mkdir(env.XDG_RUNTIME_DIR, { mode: 0o700 });
    const proc = spawn(BARE_ENGINE, [], { cwd: dir, stdio: 'ignore', env });
    return { proc, marker: dir, cleanup: () => fs.rm(dir, { recursive: true, force: true }) };
  };
}

// ---- the page for Chromium ----------------------------------------------------------

// The replies of an empty database to the commands the page may send, taken from the
// core itself through quelmora-invoke.
async function emptyDatabaseReplies() {
  const dir = await fs.mkdtemp(path.join(os.tmpdir(), 'quelmora-bench-empty-'));
  const today = new Date().toISOString().slice(0, 10);
  const replies = {};
  const commands = {
    get_priorities: { date: today },
    get_time_blocks: { date: today },
    get_incomplete_priorities: { date: today },
    get_dates_with_data: {},
    get_kanban_items: {},
    get_brain_dump_items: {},
    get_archived_items: {},
    get_trashed_items: {},
  };
  for (const [name, args] of Object.entries(commands)) {
    const { stdout } = await run(invokeToolPath(), [dir, name, JSON.stringify(args)]);
    if (!stdout.startsWith('ok ')) throw new Error(`${name}: ${stdout}`);
    replies[name] = JSON.parse(stdout.slice(3));
  }
  await fs.rm(dir, { recursive: true, force: true });
  return replies;
}

// Serves the built page on 127.0.0.1 with a stand-in for the shell's bridge put before
// the page's script: every call answers asynchronously, like an empty database.
async function servePage() {
  const replies = await emptyDatabaseReplies();
  const stub = `window.quelmora = Object.freeze({ invoke: function (name) {
  var replies = ${JSON.stringify(replies)};
  return new Promise(function (resolve) { setTimeout(function () { resolve(name in replies ? replies[name] : null); }, 0); });
} });`;
  const index = (await fs.readFile(path.join(UI_DIST, 'index.html'), 'utf8')).replace('<head>', '<head><script src="/bench-bridge.js"></script>');
  const types = { '.js': 'text/javascript', '.css': 'text/css', '.html': 'text/html; charset=utf-8' };
  const server = http.createServer(async (req, res) => {
    const url = new URL(req.url, 'http://127.0.0.1');
    try {
      if (url.pathname === '/bench-bridge.js') {
        res.writeHead(200, { 'content-type': types['.js'] }).end(stub);
      } else if (url.pathname === '/' || url.pathname === '/index.html') {
        res.writeHead(200, { 'content-type': types['.html'] }).end(index);
      } else {
        const file = path.join(UI_DIST, path.normalize(url.pathname));
        if (!file.startsWith(UI_DIST + path.sep)) throw new Error('outside');
        const body = await fs.readFile(file);
        res.writeHead(200, { 'content-type': types[path.extname(file)] ?? 'application/octet-stream' }).end(body);
      }
    } catch {
      res.writeHead(404).end();
    }
  });
  server.listen(0, '127.0.0.1');
  await once(server, 'listening');
  return { url: `http://127.0.0.1:${server.address().port}/`, close: () => server.close() };
}

// ---- in-page measurements -----------------------------------------------------------

// Records, for every pointer event, the time from the event to the frame after its
// handlers ran (the next animation frame, then a task after it).
const INSTALL_INPUT_TIMING = () => {
  window.__benchLatencies = [];
  for (const type of ['pointerdown', 'pointermove', 'pointerup']) {
    window.addEventListener(
      type,
      (event) => {
        const entry = { type, ms: null };
        window.__benchLatencies.push(entry);
        requestAnimationFrame(() => setTimeout(() => (entry.ms = performance.now() - event.timeStamp), 0));
      },
      true,
    );
  }
};

async function lastLatency(page) {
  return page.waitForFunction(() => {
    const list = window.__benchLatencies;
    const last = list[list.length - 1];
    return last && last.ms !== null ? last : null;
  }).then((handle) => handle.jsonValue());
}

async function centreOf(page, selector) {
  const box = await (await page.waitForSelector(selector)).boundingBox();
  return { x: box.x + box.width / 2, y: box.y + Math.min(box.height / 2, 20) };
}

// Arms a watcher: the pointerup that ends the drag counts until the user sees the move
// done (the card gone from the column `from`, the counter of the column `to` one up),
// then a frame later; apart, until the floating copy's drop animation is over as well.
// The card lands at the end of a column that draws only its visible rows, so it is not
// itself on screen.
const ARM_DROP = (cardId, from, to) => {
  window.__benchDrop = null;
  window.__benchAnimated = null;
  const counter = () => document.querySelector(`.kanban-col[data-column="${to}"]`).firstElementChild.lastElementChild.textContent;
  const count = String(Number(counter()) + 1);
  window.addEventListener(
    'pointerup',
    (event) => {
      const painted = (key) => requestAnimationFrame(() => setTimeout(() => (window[key] ??= performance.now() - event.timeStamp), 0));
      let moved = false;
      const check = () => {
        if (!moved) {
          const gone = !document.querySelector(`.kanban-col[data-column="${from}"] [data-kanban-id="${cardId}"]`);
          moved = gone && counter() === count;
          if (moved) painted('__benchDrop');
        }
        if (moved && !document.querySelector('[data-floating-copy]')) painted('__benchAnimated');
        else requestAnimationFrame(check);
      };
      check();
    },
    { capture: true, once: true },
  );
};

// Every card list back at its top (a drag auto-scrolls the list it leaves), then a frame.
const SCROLL_LISTS_TO_TOP = () =>
  new Promise((resolve) => {
    for (const list of document.querySelectorAll('.kanban-col [data-card-list]')) list.scrollTop = 0;
    requestAnimationFrame(() => setTimeout(resolve, 0));
  });

// One drag of the second card of the column `from` onto the first card of the column
// `to`: the first move past dnd-kit's 5-px threshold starts it, then moves of about
// 12 px, then the drop. Answers the dragged card's id with the latencies.
async function dragOnce(page, from, to) {
  await page.evaluate(SCROLL_LISTS_TO_TOP);
  const source = `.kanban-col[data-column="${from}"] [data-index="1"] .kanban-item`;
  const cardId = await page.$eval(source, (card) => card.dataset.kanbanId);
  const grab = await centreOf(page, source);
  const target = await centreOf(page, `.kanban-col[data-column="${to}"] .kanban-item`);
  await page.evaluate(ARM_DROP, cardId, from, to);
  await page.mouse.move(grab.x, grab.y);
  await page.mouse.down();
  await lastLatency(page);
  await page.mouse.move(grab.x + 8, grab.y + 8);
  const start = (await lastLatency(page)).ms;
  const moves = [];
  const steps = Math.max(4, Math.ceil(Math.hypot(target.x - grab.x, target.y - grab.y) / 12));
  for (let i = 1; i <= steps; i++) {
    const x = grab.x + 8 + ((target.x - grab.x - 8) * i) / steps;
    const y = grab.y + 8 + ((target.y - grab.y - 8) * i) / steps;
    await page.mouse.move(x, y);
    moves.push((await lastLatency(page)).ms);
  }
  await page.mouse.up();
  const drop = await (await page.waitForFunction(() => window.__benchDrop, { timeout: 0 })).jsonValue();
  const animated = await (await page.waitForFunction(() => window.__benchAnimated, { timeout: 0 })).jsonValue();
  return { cardId, start, moves, drop, animated };
}

// The pathological descriptions, written on cards of Ready for the previews.
const PATHOLOGICAL = [
  ['k6', '*a × 50,000', '*a'.repeat(50000)],
  ['k11', '2,000-deep quotation', `${'> '.repeat(2000)}깊은 인용`],
  [
    'k16',
    '10,000 links and emphasis, no blank line',
    Array.from({ length: 10000 }, (_, i) => `[링크 ${i}](https://example.com/${i}) *강조* **굵게** _밑줄_ \`code\``).join('\n'),
  ],
  // One block each: a single line of links with Korean texts, a long list, and lines of
  // prose without a blank line between them.
  ['k21', '10,000 Korean links on one line', Array.from({ length: 10000 }, (_, i) => `[링크 ${i}](https://example.com/${i})`).join(' ')],
  ['k26', '5,000 Korean links on one line', Array.from({ length: 5000 }, (_, i) => `[링크 ${i}](https://example.com/${i})`).join(' ')],
  ['k31', '3,000-item list', Array.from({ length: 3000 }, (_, i) => `- 항목 ${i}: 목록의 한 줄`).join('\n')],
  ['k36', '4,000 lines without a blank line', Array.from({ length: 4000 }, (_, i) => `${i}번째 줄: 빈 줄 없이 이어지는 평범한 문장이다.`).join('\n')],
];

// A program folder on the database `template` (a copy of it); `exe`, when given, is the
// build run in it instead of this one (a baseline).
async function tenYearsFolder(template, exe) {
  const dir = await makeAppFolder();
  if (exe) await fs.copyFile(exe, path.join(dir, 'app', 'quelmora'));
  const data = path.join(dir, 'app', 'data');
  await fs.mkdir(path.join(data, 'attachments'), { recursive: true });
  await fs.copyFile(template, path.join(data, 'quelmora.db'));
  return dir;
}

// The ten-years database with the pathological descriptions written on their cards,
// made once for all preview windows, as `out`. The short ones go through
// quelmora-invoke; longer ones than a command line takes are written from the page of a
// window started for that alone. The copy is checked afterwards.
async function previewDatabase(template, out) {
  const invoke = (data, command, args) => run(invokeToolPath(), [data, command, JSON.stringify(args)], { maxBuffer: 256 * 1024 * 1024 });
  const dir = await tenYearsFolder(template, null);
  const data = path.join(dir, 'app', 'data');
  try {
    for (const [id, text, description] of PATHOLOGICAL.filter(([, , d]) => d.length < 100000)) {
      const { stdout } = await invoke(data, 'update_kanban_item', { id, text, description });
      if (!stdout.startsWith('ok')) throw new Error(`update_kanban_item ${id}: ${stdout}`);
    }
    const app = await launchApp({ dir });
    try {
      await app.waitForInterface(60000);
      for (const [id, text, description] of PATHOLOGICAL.filter(([, , d]) => d.length >= 100000)) {
        const reply = await app.invoke('update_kanban_item', { id, text, description });
        if (!reply.ok) throw new Error(`update_kanban_item ${id}: ${reply.error}`);
      }
    } finally {
      await app.dispose({ keepFolder: true });
    }
    // The program may end with its writes still in the write-ahead log; the last
    // connection to close folds them into the file.
    const { stdout } = await invoke(data, 'get_dates_with_data', {});
    if (!stdout.startsWith('ok')) throw new Error(`get_dates_with_data: ${stdout.slice(0, 200)}`);
    await fs.mkdir(path.dirname(out), { recursive: true });
    await fs.copyFile(path.join(data, 'quelmora.db'), out);
  } finally {
    await removeFolder(dir);
  }
  const { stdout } = await invoke(path.dirname(out), 'get_kanban_items', {});
  if (!stdout.startsWith('ok ')) throw new Error(`get_kanban_items: ${stdout.slice(0, 200)}`);
  const cards = Object.values(JSON.parse(stdout.slice(3))).flat();
  for (const [id, , description] of PATHOLOGICAL) {
    if (cards.find((card) => card.id === id)?.description !== description) throw new Error(`the preview database lacks ${id}'s description`);
  }
}

const DRAG_TIMEOUT_MS = Number(process.env.QUELMORA_BENCH_DRAG_TIMEOUT_MS ?? 60000);

// Windows of this build, and of the baseline build when QUELMORA_BENCH_BASELINE_EXE names
// one, in turn over the rounds; each window makes DRAGS drags.
const DRAG_ROUNDS = Number(process.env.QUELMORA_BENCH_DRAG_ROUNDS ?? (BASELINE_EXE ? 3 : 1));

async function dragWindow(template, exe, result, withInvoke) {
  const app = await launchApp({ dir: await tenYearsFolder(template, exe) });
  const { page } = app;
  try {
    await app.waitForInterface(60000);
    await skipCarryOver(page);
    await page.evaluate(INSTALL_INPUT_TIMING);
    result.cards = await page.$$eval('.kanban-item', (l) => l.length);
    // A card in view, from Ready to In Progress and from In Progress to Ready in turn.
    for (let i = 0; i < DRAGS; i++) {
      const [from, to] = i % 2 === 0 ? ['ready', 'inProgress'] : ['inProgress', 'ready'];
      const dragged = await Promise.race([dragOnce(page, from, to), sleep(DRAG_TIMEOUT_MS).then(() => null)]);
      if (!dragged) {
        result.timedOut = true;
        return;
      }
      const { cardId, start, moves, drop, animated } = dragged;
      result.start.push(start);
      result.move.push(...moves);
      result.drop.push(drop);
      result.animated.push(animated);
      await waitFor(async () => (await app.readDatabase('get_kanban_items')).value[to].at(-1)?.id === cardId, {
        what: `${cardId} stored last in ${to}`,
      });
    }
    if (!withInvoke) return;
    result.invoke = await page.evaluate(async (n) => {
      const date = new Date().toISOString().slice(0, 10);
      const out = [];
      for (let i = 0; i < 50; i++) await window.quelmora.invoke('get_priorities', { date });
      for (let i = 0; i < n; i++) {
        const t0 = performance.now();
        await window.quelmora.invoke('get_priorities', { date });
        out.push(performance.now() - t0);
      }
      return out;
    }, INVOKES);
  } finally {
    await app.dispose();
  }
}

async function dragBenchmark(template) {
  const fresh = () => ({ cards: 0, start: [], move: [], drop: [], animated: [] });
  const result = fresh();
  if (BASELINE_EXE) result.baseline = fresh();
  for (let round = 0; round < DRAG_ROUNDS && !result.timedOut; round++) {
    if (BASELINE_EXE && !result.baseline.timedOut) await dragWindow(template, BASELINE_EXE, result.baseline, false);
    await dragWindow(template, null, result, round === 0);
    progress(`drag round ${round + 1}/${DRAG_ROUNDS} done`);
  }
  return result;
}

// Click on the card -> its dialog's Markdown preview holds text, painted. Each case in a
// window of its own, so one that stops the window does not hold up the others.
const PREVIEW_TIMEOUT_MS = Number(process.env.QUELMORA_BENCH_PREVIEW_TIMEOUT_MS ?? 20000);

async function previewOnce(database, id, exe, probe) {
  const app = await launchApp({ dir: await tenYearsFolder(database, exe) });
  const { page } = app;
  try {
    await app.waitForInterface(60000);
    await skipCarryOver(page);
    await page.waitForSelector(`[data-kanban-id="${id}"]`, { timeout: 60000 });
    // A user opens a card once the window has settled: it has been idle once, and so has
    // done what it leaves for idle time.
    await page.evaluate(() => new Promise((resolve) => requestIdleCallback(() => requestIdleCallback(resolve))));
    const measured = PROBES[probe].run(page, id);
    return await Promise.race([measured, sleep(PREVIEW_TIMEOUT_MS).then(() => null)]);
  } finally {
    await app.dispose();
  }
}

const PREVIEW_RUNS = Number(process.env.QUELMORA_BENCH_PREVIEWS ?? 3);
// The cases on which the probe is checked, in the same rounds on this build: the mutation
// probe with its work doubled, and the earlier probe that read the whole text every frame.
const PROBE_CASES = (process.env.QUELMORA_BENCH_PROBE_CASES ?? 'k2,k1').split(',').map((id) => id.trim()).filter(Boolean);
const PROBE_CHECKS = ['mutations x2', 'frames'];
// Only these cases, when set (card ids, as in PROBE_CASES): for a closer look at a few.
const PREVIEW_CASES = process.env.QUELMORA_BENCH_PREVIEW_CASES?.split(',').map((id) => id.trim()).filter(Boolean);

// Rounds interleaved over the cases (and over the baseline program and this one, when
// QUELMORA_BENCH_BASELINE_EXE names an older build, and over the probe checks); a window
// that timed out counts as null, one that failed as { failed } and is reported through
// `failed` while the rounds go on.
async function previewBenchmark(template, work, failed) {
  const database = path.join(work, 'preview', 'quelmora.db');
  await previewDatabase(template, database);
  const cases = [['k2', '200 KiB of Markdown'], ['k1', '1 MiB of Markdown'], ...PATHOLOGICAL.map(([id, label]) => [id, label])].filter(
    ([id]) => !PREVIEW_CASES || PREVIEW_CASES.includes(id),
  );
  const builds = BASELINE_EXE ? [['baseline', BASELINE_EXE], ['this build', null]] : [['this build', null]];
  const lines = [];
  for (const [id, label] of cases) {
    for (const [build, exe] of builds) lines.push({ id, label: BASELINE_EXE ? `${label}, ${build}` : label, build, exe, probe: 'mutations', runs: [] });
    if (!PROBE_CASES.includes(id)) continue;
    for (const probe of PROBE_CHECKS) lines.push({ id, label: `${label}, ${PROBES[probe].label}`, build: 'this build', exe: null, probe, runs: [] });
  }
  for (let round = 0; round < PREVIEW_RUNS; round++) {
    for (const line of lines) {
      let run;
      try {
        run = await previewOnce(database, line.id, line.exe, line.probe);
      } catch (error) {
        run = { failed: error.message };
        failed(`preview ${line.label} (round ${round + 1}/${PREVIEW_RUNS}): ${error.message}`);
      }
      line.runs.push(run);
      const shown = run === null ? 'timed out' : JSON.stringify(run, (k, v) => (typeof v === 'number' ? Math.round(v) : v));
      progress(`preview ${line.label}${BASELINE_EXE ? '' : `, ${line.build}`} (round ${round + 1}/${PREVIEW_RUNS}): ${shown}`);
    }
  }
  return lines.map(({ exe, ...line }) => line);
}

const progress = (text) => process.stderr.write(`${text}\n`);

// ---- report -------------------------------------------------------------------------

function stats(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const median = sorted.length % 2 ? sorted[(sorted.length - 1) / 2] : (sorted[sorted.length / 2 - 1] + sorted[sorted.length / 2]) / 2;
  return { min: sorted[0], median, max: sorted[sorted.length - 1], n: sorted.length };
}

const fmt = (v, digits = 0) => (v === undefined || v === null || Number.isNaN(v) ? '-' : v.toFixed(digits));
const row = (label, s, unit, digits = 0) =>
  `| ${label} | ${fmt(s.min, digits)} | ${fmt(s.median, digits)} | ${fmt(s.max, digits)} | ${s.n} | ${unit} |`;
const verdict = (ok) => (ok ? 'met' : 'NOT met');

async function loadavg() {
  return (await fs.readFile('/proc/loadavg', 'utf8')).trim().split(' ').slice(0, 3).join(' ');
}

// The memory rows of the table, each for the four subjects in the same order.
const MEMORY_FIGURES = [
  ['PSS', 'pss'],
  ['own memory (Pss_Dirty + SwapPss)', 'own'],
  ['USS (depends on what else runs)', 'uss'],
];

const TABLE_HEAD = ['| measure | min | median | max | n | unit |', '|---|---|---|---|---|---|'];

// Each part prints its table and its goals as soon as it ends, so a run cut short still
// leaves the figures of the parts it finished.
function reportStarts(starts) {
  const s = Object.fromEntries(
    Object.entries(starts).map(([k, list]) => [
      k,
      {
        ms: stats(list.map((r) => r.ms)),
        pss: stats(list.map((r) => r.pssMiB)),
        own: stats(list.map((r) => r.ownMiB)),
        uss: stats(list.map((r) => r.ussMiB)),
      },
    ]),
  );
  const startRatioTen = s.programTenYears.ms.median / s.programEmpty.ms.median;
  const pssRatioTen = s.programTenYears.pss.median / s.programEmpty.pss.median;
  const startRatioPeer = s.programEmpty.ms.median / s.chromiumEmpty.ms.median;
  const pssRatioPeer = s.programEmpty.pss.median / s.chromiumEmpty.pss.median;
  const medians = (label, key, digits) =>
    `| ${label} | ${fmt(s.programEmpty[key].median, digits)} | ${fmt(s.programTenYears[key].median, digits)} | ${fmt(s.bareEngine[key].median, digits)} | ${fmt(s.chromiumEmpty[key].median, digits)} |`;
  return [
    ...TABLE_HEAD,
    row('cold start to loaded frame, program, empty', s.programEmpty.ms, 'ms'),
    row('cold start to first frame, bare engine, blank page', s.bareEngine.ms, 'ms'),
    row('cold start to loaded frame, Chromium --app, empty', s.chromiumEmpty.ms, 'ms'),
    row('cold start to loaded frame, program, ten years', s.programTenYears.ms, 'ms'),
    ...MEMORY_FIGURES.flatMap(([figure, key]) =>
      [
        ['program, empty', s.programEmpty],
        ['bare engine, blank page', s.bareEngine],
        ['Chromium --app, empty', s.chromiumEmpty],
        ['program, ten years', s.programTenYears],
      ].map(([subject, runs]) => row(`${figure}, ${subject}`, runs[key], 'MiB', 1)),
    ),
    ...(s.baselineEmpty
      ? [
          row('cold start to loaded frame, baseline build, empty', s.baselineEmpty.ms, 'ms'),
          row('cold start to loaded frame, baseline build, ten years', s.baselineTenYears.ms, 'ms'),
          row('PSS, baseline build, empty', s.baselineEmpty.pss, 'MiB', 1),
          row('PSS, baseline build, ten years', s.baselineTenYears.pss, 'MiB', 1),
          row('own memory (Pss_Dirty + SwapPss), baseline build, empty', s.baselineEmpty.own, 'MiB', 1),
          row('own memory (Pss_Dirty + SwapPss), baseline build, ten years', s.baselineTenYears.own, 'MiB', 1),
          `  baseline ten-years / empty: start ${fmt(s.baselineTenYears.ms.median / s.baselineEmpty.ms.median, 2)} x, PSS ${fmt(s.baselineTenYears.pss.median / s.baselineEmpty.pss.median, 2)} x`,
        ]
      : []),
    'medians side by side:',
    '| median | program, empty | program, ten years | bare engine | Chromium --app |',
    '|---|---|---|---|---|',
    medians('cold start to first frame (ms)', 'ms', 0),
    medians('PSS (MiB)', 'pss', 1),
    medians('own memory, Pss_Dirty + SwapPss (MiB)', 'own', 1),
    'goals (medians):',
    `  ten-years start <= 1.3 x empty: ${fmt(startRatioTen, 2)} x, ${verdict(startRatioTen <= 1.3)}`,
    `  ten-years PSS <= 1.3 x empty: ${fmt(pssRatioTen, 2)} x, ${verdict(pssRatioTen <= 1.3)}`,
    `  empty start <= 0.8 x Chromium's: ${fmt(startRatioPeer, 2)} x, ${verdict(startRatioPeer <= 0.8)}`,
    `  PSS <= 0.65 x Chromium's: ${fmt(pssRatioPeer, 2)} x, ${verdict(pssRatioPeer <= 0.65)}`,
    `  (own memory beside them: ten years / empty ${fmt(s.programTenYears.own.median / s.programEmpty.own.median, 2)} x, empty / Chromium's ${fmt(s.programEmpty.own.median / s.chromiumEmpty.own.median, 2)} x)`,
    `  (beside the bare engine: empty start ${fmt(s.programEmpty.ms.median / s.bareEngine.ms.median, 2)} x, PSS ${fmt(s.programEmpty.pss.median / s.bareEngine.pss.median, 2)} x, own memory ${fmt(s.programEmpty.own.median / s.bareEngine.own.median, 2)} x)`,
  ];
}

function dragRows(drag, label) {
  return [
    ...(drag.timedOut ? [`| drag on 5,000 cards${label}: one drag took over ${DRAG_TIMEOUT_MS} ms; window not answering, stopped | | | | | |`] : []),
    row(`drag start${label} (${drag.cards} cards drawn, 5,000 in the database)`, stats(drag.start), 'ms', 1),
    row(`pointer move while dragging${label}`, stats(drag.move), 'ms', 1),
    row(`drop until the move shows${label} (card gone, counter up)`, stats(drag.drop), 'ms', 1),
    row(`drop until its animation is over${label} (no floating copy)`, stats(drag.animated), 'ms', 1),
  ];
}

function reportDrag(drag) {
  const dragStart = stats(drag.start);
  const dragMove = stats(drag.move);
  const dragDrop = stats(drag.drop);
  const invokeTimes = drag.invoke ?? [];
  const invoke = stats(invokeTimes);
  const p99 = [...invokeTimes].sort((a, b) => a - b)[Math.ceil(0.99 * invokeTimes.length) - 1];
  return [
    ...TABLE_HEAD,
    ...(drag.baseline ? dragRows(drag.baseline, ', baseline build') : []),
    ...dragRows(drag, drag.baseline ? ', this build' : ''),
    `| invoke get_priorities round trip (p99 ${fmt(p99, 2)}) | ${fmt(invoke.min, 2)} | ${fmt(invoke.median, 2)} | ${fmt(invoke.max, 2)} | ${invoke.n} | ms |`,
    'goals (no GPU):',
    `  drag start <= 50 ms: max ${fmt(dragStart.max, 1)}, ${verdict(!drag.timedOut && dragStart.max <= 50)}; move <= 16 ms: median ${fmt(dragMove.median, 1)}, max ${fmt(dragMove.max, 1)}, ${verdict(!drag.timedOut && dragMove.median <= 16)}; drop until the move shows <= 100 ms: max ${fmt(dragDrop.max, 1)}, ${verdict(!drag.timedOut && dragDrop.max <= 100)}`,
  ];
}

function reportPreviews(previews) {
  const measures = [
    ['text', 'text painted'],
    ['top', 'rendered top painted'],
    ['whole', 'whole rendered'],
    ['longest', 'longest task'],
  ];
  const rows = (line) => {
    const done = line.runs.filter((run) => run !== null && !run.failed);
    const timedOut = line.runs.filter((run) => run === null).length;
    const failures = line.runs.filter((run) => run?.failed).length;
    const notes = [timedOut ? `${timedOut} over ${PREVIEW_TIMEOUT_MS} ms` : '', failures ? `${failures} failed` : ''].filter(Boolean).join(', ');
    return measures.map(([key, what]) => row(`preview ${line.label}: ${what}${notes ? ` (${notes})` : ''}`, done.length ? stats(done.map((run) => run[key])) : { n: 0 }, 'ms', 1));
  };
  const measured = previews.filter((line) => line.probe === 'mutations');
  const checks = previews.filter((line) => line.probe !== 'mutations');
  const ours = measured.filter((line) => line.build === 'this build');
  const worst = (key) => Math.max(...ours.flatMap((line) => line.runs.filter((run) => !run?.failed).map((run) => (run === null ? Infinity : run[key]))));
  const shown = (v) => (Number.isFinite(v) ? fmt(v, 1) : `> ${PREVIEW_TIMEOUT_MS}`);
  const failures = ours.flatMap((line) => line.runs).filter((run) => run?.failed).length;
  return [
    ...TABLE_HEAD,
    ...measured.flatMap(rows),
    ...(checks.length
      ? [
          'the probe checked (same rounds, this build): the mutation probe above, the same with its work doubled, and the earlier probe',
          ...TABLE_HEAD,
          ...checks.flatMap((line) => [...rows(ours.find((o) => o.id === line.id)), ...rows(line)]).filter((r, i, all) => all.indexOf(r) === i),
        ]
      : []),
    `goals (this build, mutation probe, no GPU${failures ? `; ${failures} windows failed and are left out` : ''}):`,
    `  preview <= 300 ms for any description up to 1 MiB: worst text painted ${shown(worst('text'))}, rendered top painted ${shown(worst('top'))}, ${verdict(worst('top') <= 300)}`,
    `  the window never busy > 100 ms: worst longest task ${shown(worst('longest'))}, ${verdict(worst('longest') <= 100)}`,
  ];
}

async function print(lines) {
  console.log([...lines, `load average now ${await loadavg()}`, ''].join('\n'));
}

// Every chosen part runs, whatever happened to the ones before: a part, or one window or
// start of it, that fails is reported where it fails and in the closing summary, the
// parts' figures are all printed, and the exit status is 1.
const outcomes = new Map();

async function runPart(name, body) {
  if (!PARTS.has(name)) return null;
  const failures = [];
  outcomes.set(name, failures);
  const failed = (text) => {
    failures.push(text);
    progress(`FAILED: ${text}`);
  };
  try {
    return await body(failed);
  } catch (error) {
    failed(`${name}: ${error.message}`);
    console.log(`part ${name} FAILED: ${error.stack ?? error}\n`);
    return null;
  }
}

async function main() {
  for (const [what, file] of [['the pixel watcher', FIRST_FRAME], ['quelmora-make-bench-db', MAKE_DB], ['the built page', path.join(UI_DIST, 'index.html')]]) {
    await fs.access(file).catch(() => {
      throw new Error(`${what} was not found at ${file} (run.sh builds it; build the project first)`);
    });
  }
  const unknown = [...PARTS].filter((part) => !ALL_PARTS.includes(part));
  if (unknown.length) throw new Error(`QUELMORA_BENCH_PARTS: no part named ${unknown.join(', ')} (the parts: ${ALL_PARTS.join(', ')})`);
  const loadBefore = await loadavg();
  console.log(
    [
      `Quelmora window benchmark: ${new Date().toISOString()}, ${os.cpus().length} cores, no GPU (software rendering), Xvfb 1400x900x24`,
      `load average before ${loadBefore}; ${RUNS} interleaved rounds; peers: the bare engine (${BARE_ENGINE}) and ${CHROMIUM} --app on the same built page`,
      '',
    ].join('\n'),
  );
  const work = await fs.mkdtemp(path.join(os.tmpdir(), 'quelmora-bench-'));
  const template = path.join(work, 'data', 'quelmora.db');
  await run(MAKE_DB, [path.join(work, 'data')]);

  const starts = await runPart('start', async (failed) => {
    await fs.access(BARE_ENGINE).catch(() => {
      throw new Error(`the bare engine was not found at ${BARE_ENGINE} (built with the benchmarks: QUELMORA_BUILD_BENCH)`);
    });
    const result = { programEmpty: [], bareEngine: [], chromiumEmpty: [], programTenYears: [] };
    if (BASELINE_EXE) Object.assign(result, { baselineEmpty: [], baselineTenYears: [] });
    const page = await servePage();
    const launches = [
      ['programEmpty', 'program, empty', launchProgram(null)],
      ['bareEngine', 'bare engine', launchBareEngine()],
      ['chromiumEmpty', 'Chromium --app, empty', launchChromium(page.url)],
      ['programTenYears', 'program, ten years', launchProgram(template)],
      ...(BASELINE_EXE
        ? [
            ['baselineEmpty', 'baseline build, empty', launchProgram(null, BASELINE_EXE)],
            ['baselineTenYears', 'baseline build, ten years', launchProgram(template, BASELINE_EXE)],
          ]
        : []),
    ];
    try {
      for (let i = 0; i < RUNS; i++) {
        for (const [key, label, launch] of launches) {
          try {
            result[key].push(await measureStart(launch));
          } catch (error) {
            failed(`start, ${label} (round ${i + 1}/${RUNS}): ${error.message}`);
          }
        }
        progress(`start round ${i + 1}/${RUNS} done`);
      }
    } finally {
      page.close();
    }
    await print(reportStarts(result));
    return result;
  });
  const drag = await runPart('drag', async () => {
    const result = await dragBenchmark(template);
    await print(reportDrag(result));
    return result;
  });
  const previews = await runPart('preview', async (failed) => {
    const result = await previewBenchmark(template, work, failed);
    await print(reportPreviews(result));
    return result;
  });
  const dialogs = await runPart('dialogs', async (failed) => {
    const result = await dialogBenchmark((exe) => tenYearsFolder(template, exe), BASELINE_EXE, progress, failed);
    await print([...TABLE_HEAD, ...dialogRows(result, { stats, row, fmt, verdict })]);
    return result;
  });
  const loadAfter = await loadavg();
  await fs.rm(work, { recursive: true, force: true });

  const summary = ['summary:'];
  for (const [name, failures] of outcomes) {
    summary.push(`  ${name}: ${failures.length ? `FAILED (${failures.length})` : 'done'}`);
    for (const failure of failures) summary.push(`    ${failure}`);
  }
  summary.push(`load average before ${loadBefore}, after ${loadAfter}`);
  console.log(summary.join('\n'));
  console.log(JSON.stringify({ starts, drag: drag && { ...drag, invoke: undefined }, previews, dialogs, loadBefore, loadAfter }));
  if ([...outcomes.values()].some((failures) => failures.length)) process.exitCode = 1;
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});

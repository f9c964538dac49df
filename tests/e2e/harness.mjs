// Starts the real program for end-to-end tests: a fresh copy of the executable in a
// temporary folder, per-user folders pointed inside it, the DevTools protocol on a free
// port of 127.0.0.1, and puppeteer-core connected to the window's page.
//
// The shell's test-only control channel (QUELMORA_E2E_CONTROL=1) lets a test close the
// window, use the tray and read the window's state over the process's standard input
// and output; it is off in the program as users start it.
import assert from 'node:assert/strict';
import { spawn, execFile } from 'node:child_process';
import { once } from 'node:events';
import fs from 'node:fs/promises';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { promisify } from 'node:util';
import puppeteer from 'puppeteer-core';

const run = promisify(execFile);
const EVENT_PREFIX = 'quelmora-e2e ';

// Programs a test file started (the program, the tray host, a lock holder). A file the
// runner cancels (its per-file timeout sends SIGTERM) would leave them running on the
// display the later files share, where a window of theirs covers, and an icon of theirs
// docks in, what those files click; they end with the file instead.
const started = new Set();

function keepTillExit(proc) {
  started.add(proc);
  return () => started.delete(proc);
}

function endStarted() {
  for (const proc of started) {
    try {
      proc.kill('SIGKILL');
    } catch {
      // already gone
    }
  }
  started.clear();
}

process.on('exit', endStarted);
for (const signal of ['SIGTERM', 'SIGINT', 'SIGHUP']) {
  process.once(signal, () => {
    endStarted();
    process.kill(process.pid, signal);
  });
}

export function exePath() {
  const exe = process.env.QUELMORA_EXE;
  if (!exe) throw new Error('QUELMORA_EXE must name the built program (<build>/app/quelmora)');
  return path.resolve(exe);
}

// quelmora-invoke sits in the same build tree as the program.
export function invokeToolPath() {
  return process.env.QUELMORA_INVOKE ?? path.resolve(path.dirname(exePath()), '../tools/invoke/quelmora-invoke');
}

// The tests' own system tray (tests/e2e/tools/tray_host.c), built beside the program.
export function trayHostPath() {
  return process.env.QUELMORA_TRAY_HOST ?? path.resolve(path.dirname(exePath()), '../tests/e2e/quelmora-tray-host');
}

export function artifactsDir() {
  return path.resolve(process.env.QUELMORA_ARTIFACTS ?? path.join(os.tmpdir(), 'quelmora-e2e-artifacts'));
}

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function freePort() {
  const server = net.createServer();
  server.listen(0, '127.0.0.1');
  await once(server, 'listening');
  const { port } = server.address();
  server.close();
  await once(server, 'close');
  return port;
}

// Calls `fn` with each whole line the stream writes.
function eachLine(stream, fn) {
  let pending = '';
  stream.setEncoding('utf8');
  stream.on('data', (chunk) => {
    pending += chunk;
    let end;
    while ((end = pending.indexOf('\n')) >= 0) {
      const line = pending.slice(0, end);
      pending = pending.slice(end + 1);
      fn(line);
    }
  });
}

export async function waitFor(check, { timeout = 20000, interval = 100, what = 'condition' } = {}) {
  const deadline = Date.now() + timeout;
  let last;
  for (;;) {
    try {
      const value = await check();
      if (value) return value;
    } catch (error) {
      last = error;
    }
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}${last ? `: ${last.message}` : ''}`);
    await sleep(interval);
  }
}

// `promise`, or a failure naming `what` when it has not settled within `ms`.
export function withTimeout(promise, ms, what) {
  let timer;
  const late = new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Error(`${what} did not answer within ${ms} ms`)), ms);
  });
  return Promise.race([promise, late]).finally(() => clearTimeout(timer));
}

// A named pipe: reading it waits until something writes to it.
export async function makeFifo(file) {
  await run('mkfifo', [file]);
  return file;
}

// Lets a reader waiting on the pipe go on (it reads an empty file). Stops trying once
// `settled()` answers true: a reader that refused the pipe never opens it.
export async function releaseFifo(file, settled = () => false, timeout = 10000) {
  await waitFor(
    async () => {
      if (settled()) return true;
      try {
        const handle = await fs.open(file, fs.constants.O_WRONLY | fs.constants.O_NONBLOCK);
        await handle.close();
        return true;
      } catch (error) {
        if (error.code === 'ENXIO') return false;  // no reader yet
        throw error;
      }
    },
    { timeout, interval: 50, what: `a reader of ${file}` },
  );
}

// Another process takes the write lock of the program's database and keeps it until
// release() is called; the program's writes wait for it meanwhile.
export async function holdDatabaseWriteLock(dataDir) {
  const holder = spawn('sqlite3', [path.join(dataDir, 'quelmora.db')], { stdio: ['pipe', 'pipe', 'pipe'] });
  const forget = keepTillExit(holder);
  holder.stdout.setEncoding('utf8');
  let output = '';
  holder.stdout.on('data', (chunk) => {
    output += chunk;
  });
  const ended = once(holder, 'exit');
  ended.then(forget);
  holder.stdin.write("BEGIN IMMEDIATE;\nSELECT 'locked';\n");
  await waitFor(() => output.includes('locked'), { timeout: 10000, what: 'sqlite3 to take the write lock' });
  let released = false;
  return {
    // Once; a second call only waits for the end of the first.
    async release() {
      if (!released) holder.stdin.end('ROLLBACK;\n.quit\n');
      released = true;
      await ended;
    },
  };
}

// A folder laid out as a user's would be: the program alone in app/, and the per-user
// folders (data, state, cache, config, runtime) under xdg/.
export async function makeAppFolder() {
  const dir = await fs.mkdtemp(path.join(os.tmpdir(), 'quelmora-e2e-'));
  await fs.mkdir(path.join(dir, 'app'));
  await fs.copyFile(exePath(), path.join(dir, 'app', 'quelmora'));
  await fs.chmod(path.join(dir, 'app', 'quelmora'), 0o755);
  for (const sub of ['data', 'state', 'cache', 'config']) await fs.mkdir(path.join(dir, 'xdg', sub), { recursive: true });
  await fs.mkdir(path.join(dir, 'xdg', 'runtime'), { mode: 0o700 });
  try {
    await fs.mkdir(path.join(dir, 'tools'));
    await fs.copyFile(invokeToolPath(), path.join(dir, 'tools', 'quelmora-invoke'));
  } catch {
    // Without the tool, readDatabase() is unavailable; the rest still works.
  }
  return dir;
}

export class App {
  constructor(dir, proc, port) {
    this.dir = dir;
    this.proc = proc;
    this.port = port;
    this.events = [];
    this.stderr = '';
    this.browser = null;
    this.page = null;
    this.waiters = new Set();
    this.exited = new Promise((resolve) => {
      proc.on('exit', (code, signal) => resolve({ code, signal }));
    });
    this.exitInfo = null;
    this.exited.then((info) => {
      this.exitInfo = info;
    });
    eachLine(proc.stdout, (line) => {
      if (!line.startsWith(EVENT_PREFIX)) return;
      const event = JSON.parse(line.slice(EVENT_PREFIX.length));
      this.events.push(event);
      for (const waiter of this.waiters) waiter(event);
    });
    proc.stderr.setEncoding('utf8');
    proc.stderr.on('data', (chunk) => {
      this.stderr += chunk;
    });
  }

  get appDir() {
    return path.join(this.dir, 'app');
  }

  get dataDir() {
    return path.join(this.appDir, 'data');
  }

  get running() {
    return this.exitInfo === null;
  }

  // The next event (after this call) that `predicate` accepts.
  nextEvent(predicate, timeout = 10000) {
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => {
        this.waiters.delete(waiter);
        reject(new Error('timed out waiting for an event from the shell'));
      }, timeout);
      const waiter = (event) => {
        if (!predicate(event)) return;
        clearTimeout(timer);
        this.waiters.delete(waiter);
        resolve(event);
      };
      this.waiters.add(waiter);
    });
  }

  // Sends one control command; answers the window's state that the shell reports after
  // it ("tray-menu quit" answers nothing: the process ends).
  async control(command) {
    const state = command === 'tray-menu quit' ? null : this.nextEvent((e) => e.event === 'window' || e.event === 'error');
    this.proc.stdin.write(`${command}\n`);
    if (!state) return null;
    const event = await state;
    if (event.event === 'error') throw new Error(event.text);
    return event;
  }

  windowState() {
    return this.control('window');
  }

  closeWindow() {
    return this.control('close');
  }

  trayDoubleClick() {
    return this.control('tray-double-click');
  }

  // The tray menu's "quit"; answers the exit code.
  async quit() {
    await this.control('tray-menu quit');
    const { code } = await this.exited;
    await this.disconnect();
    return code;
  }

  async connect() {
    const browserURL = `http://127.0.0.1:${this.port}`;
    await waitFor(
      async () => {
        if (!this.running) throw new Error(`the program ended (${JSON.stringify(this.exitInfo)}): ${this.stderr}`);
        const response = await fetch(`${browserURL}/json/list`);
        const targets = await response.json();
        return targets.some((t) => t.type === 'page' && t.url.startsWith('quelmora://localhost/'));
      },
      { timeout: 30000, what: 'the window\'s page on the DevTools protocol' },
    );
    this.browser = await puppeteer.connect({ browserURL, defaultViewport: null });
    const pages = await this.browser.pages();
    this.page = pages.find((p) => p.url().startsWith('quelmora://localhost/'));
    if (!this.page) throw new Error('the window\'s page was not found');
    return this.page;
  }

  // The interface has mounted and finished its first load.
  async waitForInterface(timeout = 20000) {
    await this.page.waitForFunction(
      () => {
        const root = document.getElementById('root');
        return root && root.children.length > 0 && !root.innerText.includes('로딩 중...');
      },
      { timeout },
    );
  }

  // Calls window.quelmora.invoke in the page: { ok: true, value } or { ok: false, error }.
  invoke(name, args, options) {
    return this.page.evaluate(
      async (n, a, o) => {
        try {
          return { ok: true, value: await window.quelmora.invoke(n, a, o) };
        } catch (error) {
          return { ok: false, error };
        }
      },
      name,
      args,
      options,
    );
  }

  // Runs a command on the program's database with the copied quelmora-invoke, outside
  // the program (the database allows a second connection).
  async readDatabase(command, args = {}) {
    const tool = path.join(this.dir, 'tools', 'quelmora-invoke');
    await fs.access(tool).catch(() => {
      throw new Error(`quelmora-invoke was not found at ${invokeToolPath()} (build it, or set QUELMORA_INVOKE)`);
    });
    // Replies of a large database (long descriptions) pass the default 1-MB buffer.
    const { stdout } = await run(tool, [this.dataDir, command, JSON.stringify(args)], { maxBuffer: 256 * 1024 * 1024 });
    const line = stdout.trim();
    if (line.startsWith('ok ')) return { ok: true, value: JSON.parse(line.slice(3)) };
    return { ok: false, error: line.replace(/^err /, '') };
  }

  async screenshot(name) {
    const dir = artifactsDir();
    await fs.mkdir(dir, { recursive: true });
    const file = path.join(dir, `${name}.png`);
    await this.page.screenshot({ path: file });
    return file;
  }

  async disconnect() {
    if (this.browser) {
      await this.browser.disconnect().catch(() => {});
      this.browser = null;
      this.page = null;
    }
  }

  // Ends the program if a test left it running, and removes the folder unless kept.
  async dispose({ keepFolder = false } = {}) {
    await this.disconnect();
    if (this.running) {
      this.proc.kill('SIGTERM');
      const ended = await Promise.race([this.exited, sleep(5000).then(() => null)]);
      if (!ended) this.proc.kill('SIGKILL');
      await this.exited;
    }
    if (!keepFolder) await removeFolder(this.dir);
  }
}

// The engine's helper processes can outlive the program by a moment and still create
// files in its folder (Chromium's "Crash Reports"), so removing the tree may meet a
// folder that has just been filled: the removal is tried again instead of failing.
export function removeFolder(dir) {
  return fs.rm(dir, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
}

// Runs `body` on a started program with its interface up, and expects it to end with 0
// through the tray's quit afterwards; `keepFolder` leaves the folder for a later start.
export async function withApp(body, { keepFolder = false, ...launch } = {}) {
  const app = await launchApp(launch);
  try {
    await app.waitForInterface();
    await body(app);
    if (app.running) {
      const code = await app.quit();
      if (code !== 0) throw new Error(`the program ended with ${code}: ${app.stderr}`);
    }
  } finally {
    await app.dispose({ keepFolder });
  }
}

// From now on the page notes on standard error (through its console) each time the
// priorities' save leaves it: "e2e: save_priorities left before the quit began" or
// "... after ...". A test of a quit within the pause after typing reads it to know that
// the quit came while the page still held the save, not after the save had gone;
// window.__prioritiesSent counts the saves sent so far.
export function noteWhenTheSaveLeaves(page) {
  return page.evaluate(() => {
    const begin = window.__quelmoraBeginQuit;
    let quitBegun = false;
    window.__quelmoraBeginQuit = function (...args) {
      quitBegun = true;
      return begin.apply(this, args);
    };
    window.__prioritiesSent = 0;
    const transport = window.qt.webChannelTransport;
    const send = transport.send;
    transport.send = function (message) {
      const data = JSON.parse(message);
      if (data.type === 6 && data.object === 'quelmora' && String(data.method).startsWith('invoke') && data.args[1] === 'save_priorities') {
        window.__prioritiesSent += 1;
        console.error(`e2e: save_priorities left ${quitBegun ? 'after' : 'before'} the quit began`);
      }
      return send.call(this, message);
    };
  });
}

// Today's date key in local time, as the page writes it.
export function todayKey() {
  const today = new Date();
  return `${today.getFullYear()}-${String(today.getMonth() + 1).padStart(2, '0')}-${String(today.getDate()).padStart(2, '0')}`;
}

// Runs `expression` in the page as a script of the page would: with no user gesture of
// its own.
export async function asPageScript(page, expression) {
  const client = await page.createCDPSession();
  const reply = await client.send('Runtime.evaluate', { expression, awaitPromise: true, returnByValue: true, userGesture: false });
  client.detach().catch(() => {});
  return reply.result.value;
}

// Starts the program (see startApp) on ten years of use, written by the benchmarks'
// generator (quelmora-make-bench-db) into a fresh folder.
export async function startAppOnTenYears() {
  const dir = await makeAppFolder();
  const generator =
    process.env.QUELMORA_MAKE_BENCH_DB ?? path.resolve(path.dirname(exePath()), '../tools/bench/quelmora-make-bench-db');
  await promisify(execFile)(generator, [path.join(dir, 'app', 'data')]);
  return startApp({ dir, interfaceTimeout: 60000 });
}

// Starts the program (see launchApp) and answers it once its interface is up.
export async function startApp({ interfaceTimeout, ...launch } = {}) {
  const app = await launchApp(launch);
  try {
    await app.waitForInterface(interfaceTimeout);
  } catch (error) {
    await app.dispose();
    throw error;
  }
  return app;
}

// The value of a reply that must succeed; otherwise the test fails with the program's error.
export async function expectOk(reply) {
  const answer = await reply;
  assert.equal(answer.ok, true, answer.error);
  return answer.value;
}

// The centre of the first element that `selector` finds, moved `dx` to the right.
// The handle is let go at once: a handle the DevTools client keeps holds its element, and
// with it the whole subtree the element was removed with, for the page's life.
export async function centreOf(page, selector, dx = 0) {
  const handle = await page.$(selector);
  assert.ok(handle, `no element for ${selector}`);
  try {
    const box = await handle.boundingBox();
    return { x: box.x + box.width / 2 + dx, y: box.y + box.height / 2 };
  } finally {
    await handle.dispose();
  }
}

// A pointer drag in small steps, so every target on the way sees the pointer pass.
// `pastThreshold` first moves 10 px in both directions, enough to start a drag that
// waits for the pointer to travel (the boards wait for 5 px).
export async function dragMouse(page, from, to, { steps = 12, pastThreshold = false } = {}) {
  await page.mouse.move(from.x, from.y);
  await page.mouse.down();
  if (pastThreshold) await page.mouse.move(from.x + 10, from.y + 10, { steps: 3 });
  await page.mouse.move(to.x, to.y, { steps });
  await page.mouse.up();
}

// Starts the program in `dir` (a new folder from makeAppFolder() when not given) and,
// unless `connect` is false, connects to its page. `launcher`: a program and its arguments
// that start it in turn and become it (`nohup`).
export async function launchApp({ dir, connect = true, env = {}, launcher = [] } = {}) {
  const folder = dir ?? (await makeAppFolder());
  const port = await freePort();
  const xdg = (sub) => path.join(folder, 'xdg', sub);
  const program = path.join(folder, 'app', 'quelmora');
  const proc = spawn(launcher[0] ?? program, launcher.length ? [...launcher.slice(1), program] : [], {
    cwd: folder,
    stdio: ['pipe', 'pipe', 'pipe'],
    env: {
      ...process.env,
      XDG_DATA_HOME: xdg('data'),
      XDG_STATE_HOME: xdg('state'),
      XDG_CACHE_HOME: xdg('cache'),
      XDG_CONFIG_HOME: xdg('config'),
      XDG_RUNTIME_DIR: xdg('runtime'),
      QTWEBENGINE_REMOTE_DEBUGGING: `127.0.0.1:${port}`,
      QTWEBENGINE_CHROMIUM_FLAGS: '--disable-gpu',
      ...(process.getuid?.() === 0 ? { QTWEBENGINE_DISABLE_SANDBOX: '1' } : {}),
      QUELMORA_E2E_CONTROL: '1',
      ...env,
    },
  });
  const forget = keepTillExit(proc);
  proc.on('exit', forget);
  const app = new App(folder, proc, port);
  if (connect) {
    try {
      await app.connect();
    } catch (error) {
      await app.dispose();
      throw error;
    }
  }
  return app;
}

// A system tray on the test display, so the program's icon docks where real clicks can
// reach it. Start it before the program; `icon` settles with the icon's rectangle on the
// screen once the icon is embedded and mapped in the tray (see tools/tray_host.c).
export async function startTrayHost() {
  const proc = spawn(trayHostPath(), [], { stdio: ['ignore', 'pipe', 'pipe'] });
  const forget = keepTillExit(proc);
  let stderr = '';
  proc.stderr.setEncoding('utf8');
  proc.stderr.on('data', (chunk) => {
    stderr += chunk;
  });
  let ready = false;
  const docked = new Map(); // window -> { pid, x, y, width, height }
  const listeners = new Set();
  eachLine(proc.stdout, (line) => {
    const [word, window, ...rest] = line.split(' ');
    if (word === 'ready') ready = true;
    if (word === 'docked') {
      const [pid, x, y, width, height] = rest.map(Number);
      docked.set(window, { pid, x, y, width, height });
    }
    if (word === 'undocked') docked.delete(window);
    for (const listener of listeners) listener();
  });
  const exited = once(proc, 'exit');
  exited.then(forget);
  // The first value `look()` gives, looked for again after each line of the tray host.
  const until = (look, what) =>
    new Promise((resolve, reject) => {
      const timer = setTimeout(() => {
        listeners.delete(listener);
        reject(new Error(`the tray host did not report ${what}: ${stderr}`));
      }, 20000);
      const listener = () => {
        const value = look();
        if (!value) return;
        clearTimeout(timer);
        listeners.delete(listener);
        resolve(value);
      };
      listeners.add(listener);
      exited.then(() => reject(new Error(`the tray host ended: ${stderr}`)));
      listener();
    });
  await until(() => ready, 'that it is ready');
  return {
    // The icon's rectangle: of the program with process id `pid` when given (a program
    // left from an earlier test may have docked its icon too), otherwise the first.
    async icon(pid) {
      const { x, y, width, height } = await until(
        () => [...docked.values()].find((icon) => pid === undefined || icon.pid === pid),
        pid === undefined ? 'a docked icon' : `the icon of process ${pid}`,
      );
      return { x, y, width, height };
    },
    async stop() {
      if (proc.exitCode === null && proc.signalCode === null) {
        proc.kill('SIGTERM');
        await exited;
      }
    },
  };
}

// Real input on the test display (clicks on the tray icon, keys to a menu).
export async function xdotool(...args) {
  await run('xdotool', args.map(String));
}

// The program's visible top-level windows on the test display.
export async function visibleWindows(pid) {
  try {
    const { stdout } = await run('xdotool', ['search', '--onlyvisible', '--pid', String(pid)]);
    return stdout.split('\n').filter(Boolean);
  } catch {
    return [];
  }
}

// Opens the native save dialog with `open` (a click in the page), waits until it shows,
// and saves to `target` through it as a user would: the offered name replaced by the
// typed path, then Return.
export async function saveThroughDialog(app, open, target) {
  const windows = (await visibleWindows(app.proc.pid)).length;
  await open();
  await waitFor(async () => (await visibleWindows(app.proc.pid)).length > windows, { what: 'the save dialog' });
  await xdotool('key', 'ctrl+a');
  await xdotool('type', '--delay', 15, target);
  await xdotool('key', 'Return');
}

// A day's work in the real window, as cycles that leave the screen as they found it: the
// block editor opened and saved and the save undone, a note and a card added, undone,
// redone and undone again, cards and notes dragged to another place and back, and a
// priority typed and cleared. Each step waits for what the screen shows, never for a
// length of time. Used by the memory tests and by the memory benchmark.
//
// Also the page's memory after a forced collection: DOM nodes, event listeners, the
// script heap, and the proportional set size and private memory of the page's renderer.
import assert from 'node:assert/strict';
import fs from 'node:fs/promises';
import { centreOf, dragMouse } from './harness.mjs';

async function chord(page, ...keys) {
  for (const key of keys) await page.keyboard.down(key);
  for (const key of [...keys].reverse()) await page.keyboard.up(key);
}

const undoKey = (page) => chord(page, 'Control', 'z');
const redoKey = (page) => chord(page, 'Control', 'Shift', 'Z');

const count = (page, selector) => page.$$eval(selector, (found) => found.length);

const countIs = (page, selector, wanted) =>
  page.waitForFunction((sel, n) => document.querySelectorAll(sel).length === n, { polling: 'mutation' }, selector, wanted);

// The history's steps run one at a time and end just after their list change is on
// screen; the undo toast then shows whether a redo is possible, so a step waits for that
// too, or the next key could arrive while the step still runs and be refused. The wait is
// asked for before the keys go: it sees every change of the page as it happens, however
// long the answer takes to come back here.
async function historyStep(page, press, selector, wanted, redoShown) {
  const done = page.waitForFunction(
    (sel, n, shown) => {
      const redo = [...document.querySelectorAll('[role="status"] button')].some((b) => b.textContent === '다시 실행');
      return document.querySelectorAll(sel).length === n && redo === shown;
    },
    { polling: 'mutation' },
    selector,
    wanted,
    redoShown,
  );
  await Promise.all([done, press(page)]);
}

const undoUntil = (page, selector, wanted) => historyStep(page, undoKey, selector, wanted, true);
const redoUntil = (page, selector, wanted) => historyStep(page, redoKey, selector, wanted, false);

export async function clickButtonIn(page, containerSelector, label) {
  const clicked = await page.$eval(
    containerSelector,
    (container, wanted) => {
      const button = [...container.querySelectorAll('button')].find((b) => b.textContent === wanted);
      button?.click();
      return Boolean(button);
    },
    label,
  );
  if (!clicked) throw new Error(`no button "${label}" in ${containerSelector}`);
}

// The new-item dialog: typed title, Enter, and the dialog gone.
async function submitItemDialog(page, title) {
  await page.waitForFunction(() => document.activeElement?.matches('.block-modal [data-item-title]'), { polling: 'mutation' });
  await page.keyboard.type(title);
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => !document.querySelector('.block-modal'), { polling: 'mutation' });
}

const BLOCKS = '[data-block-id]';
const NOTES = '[data-brain-dump-id]';
const cardsOf = (column) => `.kanban-col[data-column="${column}"] .kanban-item`;

// A double-click on an empty row opens the editor on a new block; its save is undone.
export async function blockEditorCycle(page, n) {
  const before = await count(page, BLOCKS);
  await page.$eval('[data-slot="10"]', (row) => row.scrollIntoView({ block: 'center' }));
  const row = await centreOf(page, '[data-slot="10"]', 40);
  await page.mouse.click(row.x, row.y, { count: 2 });
  await page.waitForFunction(() => document.activeElement?.id === 'time-block-title', { polling: 'mutation' });
  await page.keyboard.type(`block ${n}`);
  await historyStep(page, (p) => p.keyboard.press('Enter'), BLOCKS, before + 1, false);
  await undoUntil(page, BLOCKS, before);
}

// A note added through its dialog, undone, redone and undone again.
export async function noteCycle(page, n) {
  const before = await count(page, NOTES);
  await clickButtonIn(page, '[data-brain-dump-drop]', '추가');
  await historyStep(page, (p) => submitItemDialog(p, `note ${n}`), NOTES, before + 1, false);
  await undoUntil(page, NOTES, before);
  await redoUntil(page, NOTES, before + 1);
  await undoUntil(page, NOTES, before);
}

// The same for a card of the given column.
export async function cardCycle(page, n, column = 'ready') {
  const cards = cardsOf(column);
  const before = await count(page, cards);
  await clickButtonIn(page, `.kanban-col[data-column="${column}"]`, '추가');
  await historyStep(page, (p) => submitItemDialog(p, `card ${n}`), cards, before + 1, false);
  await undoUntil(page, cards, before);
  await redoUntil(page, cards, before + 1);
  await undoUntil(page, cards, before);
}

// The centre of the element under `selector` whose text is `text`.
async function centreOfText(page, selector, text) {
  const box = await page.$$eval(
    selector,
    (found, wanted) => {
      const el = found.find((e) => e.textContent.includes(wanted));
      if (!el) return null;
      const r = el.getBoundingClientRect();
      return { x: r.x + r.width / 2, y: r.y + r.height / 2 };
    },
    text,
  );
  if (!box) throw new Error(`no "${text}" in ${selector}`);
  return box;
}

// The boards start a drag only after the pointer has travelled; the floating copy goes
// once the drop animation is over.
async function drag(page, from, toSelector) {
  await dragMouse(page, from, await centreOf(page, toSelector), { steps: 15, pastThreshold: true });
  await page.waitForFunction(() => !document.querySelector('[data-floating-copy]'), { polling: 'mutation' });
}

const MOVING_CARD = 'moving card';
const MOVING_NOTE = 'moving note';

// A card dragged onto another column and back; a note dragged onto a column and back
// onto the brain dump.
export async function moveCycle(page, _n, from = 'ready', to = 'review') {
  const there = await count(page, cardsOf(to));
  await drag(page, await centreOfText(page, cardsOf(from), MOVING_CARD), `.kanban-col[data-column="${to}"]`);
  await countIs(page, cardsOf(to), there + 1);
  await drag(page, await centreOfText(page, cardsOf(to), MOVING_CARD), `.kanban-col[data-column="${from}"]`);
  await countIs(page, cardsOf(to), there);

  const notes = await count(page, NOTES);
  await drag(page, await centreOfText(page, NOTES, MOVING_NOTE), `.kanban-col[data-column="${to}"]`);
  await countIs(page, NOTES, notes - 1);
  await drag(page, await centreOfText(page, cardsOf(to), MOVING_NOTE), '[data-brain-dump-drop]');
  await countIs(page, NOTES, notes);
}

// The first priority typed and cleared.
export async function priorityCycle(page, n) {
  const field = 'textarea[placeholder="우선순위 1"]';
  await page.focus(field);
  await page.keyboard.type(`p${n}`);
  await page.waitForFunction((sel, t) => document.querySelector(sel)?.value === t, { polling: 'mutation' }, field, `p${n}`);
  await page.$eval(field, (el) => el.select());
  await page.keyboard.press('Backspace');
  await page.waitForFunction((sel) => document.querySelector(sel)?.value === '', { polling: 'mutation' }, field);
}

// What the cycles need on the boards besides what they add: a card in the column the
// moves start from and a note to move. Added through the core, then drawn by a reload.
export async function seedBoards(app) {
  for (const [command, args] of [
    ['add_kanban_item', { text: MOVING_CARD, column: 'ready', description: '' }],
    ['add_brain_dump_item', { text: MOVING_NOTE, description: '' }],
  ]) {
    const reply = await app.invoke(command, args);
    if (!reply.ok) throw new Error(`${command}: ${reply.error}`);
  }
  await app.page.reload();
  await app.waitForInterface();
  await app.page.waitForSelector(cardsOf('ready'));
  await app.page.waitForSelector(NOTES);
}

// ---- memory -------------------------------------------------------------------------

// The toast shows for a while after each history step; the counts are compared with the
// toast gone, as the screen is at rest. (The drag platform's live region is a status
// element too, without buttons.)
export async function waitForRest(page) {
  await page.waitForFunction(() => !document.querySelector('[role="status"] button'), { polling: 'mutation', timeout: 30000 });
}

// Collected more than once: what one collection frees (wrappers, then the nodes they
// held) can let the next one free more.
export async function collect(cdp) {
  for (let i = 0; i < 3; i += 1) await cdp.send('HeapProfiler.collectGarbage');
}

export async function domCounts(cdp) {
  await collect(cdp);
  const { nodes, jsEventListeners, documents } = await cdp.send('Memory.getDOMCounters');
  return { nodes, listeners: jsEventListeners, documents };
}

export async function heapUsed(cdp) {
  await cdp.send('Performance.enable');
  const { metrics } = await cdp.send('Performance.getMetrics');
  return metrics.find((m) => m.name === 'JSHeapUsedSize')?.value ?? null;
}

async function processTable() {
  const table = [];
  for (const entry of await fs.readdir('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = await fs.readFile(`/proc/${entry}/stat`, 'utf8');
      const ppid = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      const cmdline = (await fs.readFile(`/proc/${entry}/cmdline`, 'utf8')).split('\0');
      table.push({ pid: Number(entry), ppid, cmdline });
    } catch {
      // the process ended while we looked
    }
  }
  return table;
}

// The page's renderer: renderers are forked by Chromium's zygote and keep its command
// line, so it is the one descendant of the program whose parent is a zygote (the window
// has one page).
export async function rendererPid(programPid) {
  const table = await processTable();
  const byPid = new Map(table.map((p) => [p.pid, p]));
  const ours = new Set([programPid]);
  for (let grew = true; grew; ) {
    grew = false;
    for (const p of table) {
      if (!ours.has(p.pid) && ours.has(p.ppid)) {
        ours.add(p.pid);
        grew = true;
      }
    }
  }
  const isZygote = (p) => p?.cmdline.includes('--type=zygote');
  const renderers = table.filter((p) => ours.has(p.pid) && isZygote(byPid.get(p.ppid)));
  if (renderers.length !== 1) throw new Error(`expected one renderer process, found ${renderers.length}`);
  return renderers[0].pid;
}

// The renderer's proportional set size, and its private pages alone: the PSS also moves
// with how many other processes share its libraries, the private part does not.
export async function rendererMemoryKiB(pid) {
  const rollup = await fs.readFile(`/proc/${pid}/smaps_rollup`, 'utf8');
  const field = (name) => Number(new RegExp(`^${name}:\\s+(\\d+) kB`, 'm').exec(rollup)?.[1] ?? NaN);
  return { pss: field('Pss'), private: field('Private_Clean') + field('Private_Dirty') };
}

// ---- the comparison the memory tests make -------------------------------------------

// A fixed allowance for what may settle differently between two quiet moments, never one
// that grows with the number of cycles.
const NODE_SLACK = 10;
const LISTENER_SLACK = 2;

// One warm-up cycle, the counts at rest, `times` more cycles, the counts at rest again:
// the nodes and listeners alive may not have grown beyond the fixed allowance. The counts
// are the renderer's own (DevTools' DOM counters), drawn or detached alike.
export async function assertNoGrowth(app, cdp, cycle, times) {
  const { page } = app;
  await cycle(page, 0);
  await waitForRest(page);
  const warm = await domCounts(cdp);
  for (let n = 1; n <= times; n += 1) await cycle(page, n);
  await waitForRest(page);
  const end = await domCounts(cdp);
  assert.equal(end.documents, warm.documents, 'documents');
  assert.ok(end.nodes - warm.nodes <= NODE_SLACK, `DOM nodes grew from ${warm.nodes} to ${end.nodes} over ${times} cycles`);
  assert.ok(
    end.listeners - warm.listeners <= LISTENER_SLACK,
    `event listeners grew from ${warm.listeners} to ${end.listeners} over ${times} cycles`,
  );
}

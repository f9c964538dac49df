// Day planning in the real window: priorities, the time box, the block editor, undo, the
// month calendar, the carry-over dialog and the next-block reminder, each checked against
// the database the program writes.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { centreOf, dragMouse, expectOk, startApp, waitFor } from '../harness.mjs';

const pad2 = (n) => String(n).padStart(2, '0');
const dateKey = (d) => `${d.getFullYear()}-${pad2(d.getMonth() + 1)}-${pad2(d.getDate())}`;
const daysFromToday = (n) => {
  const d = new Date();
  d.setDate(d.getDate() + n);
  return d;
};

// The slot grid: 04:00 is slot 0, 23:30 slot 39, 00:00 slot 40, 02:30 slot 45; 03:xx has none.
const SLOT_HOURS = [4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 0, 1, 2];
const slotOf = (d) => {
  const i = SLOT_HOURS.indexOf(d.getHours());
  return i < 0 ? null : i * 2 + (d.getMinutes() >= 30 ? 1 : 0);
};

// Brings a row into the middle of the time box; positions read afterwards stay valid
// until the card scrolls again.
// Centred, so the rows around it are in view too: the time box opens scrolled to the
// current hour, and a row scrolled in from below would otherwise sit at the very edge.
async function scrollToRow(page, slot) {
  await page.$eval(`[data-slot="${slot}"]`, (row) => row.scrollIntoView({ block: 'center' }));
}

const rowCentre = (page, slot) => centreOf(page, `[data-slot="${slot}"]`, 40);

const dbBlocks = (app, date) => expectOk(app.readDatabase('get_time_blocks', { date }));
const dbPriorities = (app, date) => expectOk(app.readDatabase('get_priorities', { date }));

async function text(page, selector) {
  return page.$eval(selector, (el) => el.innerText);
}

async function restart(app) {
  await app.page.reload();
  await app.waitForInterface();
}

describe('day planning in the real window', () => {
  let app;
  let page;
  const today = dateKey(new Date());

  before(async () => {
    app = await startApp();
    page = app.page;
  });

  after(async () => {
    await app?.dispose();
  });

  test('typed and ticked priorities reach the database after the pause and the badge shows the rate', async () => {
    await page.type('textarea[placeholder="우선순위 1"]', 'Write report');
    await page.type('textarea[placeholder="우선순위 2"]', 'Call bank');
    const boxes = await page.$$('.priority-row .checkbox');
    await boxes[0].click();
    const rows = await waitFor(
      async () => {
        const stored = await dbPriorities(app, today);
        return stored.length === 3 && stored[1].text === 'Call bank' && stored[0].done ? stored : null;
      },
      { what: 'the priorities in the database' },
    );
    assert.deepEqual(
      rows.map((r) => [r.text, r.done]),
      [
        ['Write report', true],
        ['Call bank', false],
        ['', false],
      ],
    );
    assert.match(await text(page, '.app-header'), /달성률 50%/);
  });

  test("dragging a row's handle reorders the rows and saves the new order; a blank row stays put", async () => {
    const handles = await page.$$('.priority-row [data-drag-handle]');
    const from = await handles[1].boundingBox();
    const to = await handles[0].boundingBox();
    await dragMouse(page, { x: from.x + 4, y: from.y + 4 }, { x: to.x + 4, y: to.y - 6 });
    await waitFor(async () => (await dbPriorities(app, today))[0]?.text === 'Call bank', { what: 'the new order' });
    const blank = await handles[2].boundingBox();
    await dragMouse(page, { x: blank.x + 4, y: blank.y + 4 }, { x: to.x + 4, y: to.y - 6 });
    await dragMouse(page, { x: to.x + 4, y: to.y + 4 }, { x: blank.x + 4, y: blank.y + 10 });
    const shown = () => page.$$eval('.priority-row textarea', (rows) => rows.map((r) => r.value));
    assert.deepEqual(await shown(), ['Call bank', 'Write report', '']);
    // The rows glide back after a drop; a handle pressed before they stand still may be
    // another row's.
    await page.waitForFunction(() =>
      [...document.querySelectorAll('.priority-row')].every((row) => !row.style.transform && row.getAnimations({ subtree: true }).length === 0),
    );
    // Had the blank row moved, the page would now hold another order, and the next move
    // (the first row down by one) would store something else than the order back.
    await dragMouse(page, { x: to.x + 4, y: to.y + 4 }, { x: from.x + 4, y: from.y + 20 });
    await waitFor(async () => (await dbPriorities(app, today))[0]?.text === 'Write report', { what: 'the order back' });
    assert.deepEqual((await dbPriorities(app, today)).map((r) => r.text), ['Write report', 'Call bank', '']);
    assert.deepEqual(await shown(), ['Write report', 'Call bank', '']);
  });

  test('a sweep over rows 10 to 13 opens the editor on 09:00–11:00; the saved block is stored, drawn, resized and undone', async () => {
    await scrollToRow(page, 12);
    await dragMouse(page, await rowCentre(page, 10), await rowCentre(page, 13));
    await page.waitForSelector('.block-modal');
    assert.match(await text(page, '.block-modal'), /새 타임블록/);
    const [start, end] = await page.$$eval('.block-modal select', (lists) =>
      lists.map((l) => l.selectedOptions[0].textContent),
    );
    assert.deepEqual([start, end], ['09:00', '11:00']);
    await page.waitForFunction(() => document.activeElement?.placeholder === '할 일을 입력하세요');
    await page.keyboard.type('Deep work');
    await page.keyboard.press('Enter');
    await page.waitForSelector('.block-modal', { hidden: true });

    const [stored] = await waitFor(async () => {
      const blocks = await dbBlocks(app, today);
      return blocks.length === 1 ? blocks : null;
    });
    assert.deepEqual(
      { startSlot: stored.startSlot, endSlot: stored.endSlot, title: stored.title, category: stored.category },
      { startSlot: 10, endSlot: 14, title: 'Deep work', category: 'work' },
    );
    const drawn = `[data-block-id="${stored.id}"]`;
    assert.match(await text(page, drawn), /Deep work\s+09:00 – 11:00/);

    await scrollToRow(page, 13);
    // The release lands over the grown block, which then gets the browser's click.
    await page.evaluate(() => {
      window.editorShown = false;
      new MutationObserver(() => {
        if (document.querySelector('.block-modal')) window.editorShown = true;
      }).observe(document.body, { childList: true, subtree: true });
    });
    await dragMouse(page, await centreOf(page, `${drawn} [data-resize-handle]`), await rowCentre(page, 15));
    await waitFor(async () => (await dbBlocks(app, today))[0]?.endSlot === 16, { what: 'the resized end' });
    assert.match(await text(page, drawn), /09:00 – 12:00/);
    assert.equal(await page.evaluate(() => window.editorShown), false, 'the resize opened the editor');

    await page.keyboard.down('Control');
    await page.keyboard.press('z');
    await page.keyboard.up('Control');
    await waitFor(async () => (await dbBlocks(app, today))[0]?.endSlot === 14, { what: 'the undone resize' });
    await page.keyboard.down('Control');
    await page.keyboard.press('z');
    await page.keyboard.up('Control');
    await waitFor(async () => (await dbBlocks(app, today)).length === 0, { what: 'the undone creation' });
    await page.waitForSelector(drawn, { hidden: true });
  });

  test('a past day is read-only: badge, numbered rows, no handles, no hint', async () => {
    const past = dateKey(daysFromToday(-40));
    await app.invoke('save_time_block', {
      date: past,
      block: { id: 'past-block', startSlot: 20, endSlot: 24, title: 'Old meeting', category: 'meeting' },
    });
    await app.invoke('save_priorities', { date: past, priorities: [{ id: 'p1', text: 'Old task', done: false }] });
    const now = new Date();
    const target = daysFromToday(-40);
    const monthsBack = now.getFullYear() * 12 + now.getMonth() - (target.getFullYear() * 12 + target.getMonth());
    for (let i = 0; i < monthsBack; i++) await page.click('[aria-label="이전 달"]');
    await page.waitForFunction(
      (title) => document.querySelector('[data-month-title]')?.textContent === title,
      {},
      `${target.getFullYear()}년 ${target.getMonth() + 1}월`,
    );
    await page.click(`[data-day="${target.getDate()}"]`);
    await page.waitForSelector('[data-block-id="past-block"]');
    assert.match(await text(page, '.app-header'), /조회 전용/);
    assert.equal(await page.$('[data-resize-handle]'), null);
    assert.equal(await page.$('[data-now-line]'), null);
    assert.doesNotMatch(await page.evaluate(() => document.body.innerText), /드래그로 생성/);
    assert.equal(await page.$eval('textarea[placeholder="우선순위 1"]', (t) => t.readOnly), true);
    assert.equal(await page.$('.priority-row [aria-label="삭제"]'), null);
  });

  test('the month arrows move to the first day of a month and load it; the title returns to today', async () => {
    const next = new Date();
    next.setMonth(next.getMonth() + 1, 1);
    const nextKey = dateKey(next);
    await app.invoke('save_priorities', { date: nextKey, priorities: [{ id: 'n1', text: 'Next month plan', done: false }] });
    await page.click('[data-month-title]');
    await page.waitForFunction((d) => document.querySelector(`[data-day="${d}"][data-viewed]`) !== null, {}, new Date().getDate());
    await page.click('[aria-label="다음 달"]');
    await page.waitForFunction(() => document.querySelector('textarea[placeholder="우선순위 1"]')?.value === 'Next month plan');
    assert.match(await text(page, '[data-month-title]'), new RegExp(`${next.getFullYear()}년 ${next.getMonth() + 1}월`));
    assert.match(await text(page, '.app-header'), new RegExp(`${next.getFullYear()}\\. ${next.getMonth() + 1}\\. 1 `));
    await page.click('[data-month-title]');
    await page.waitForFunction(() => document.querySelector('textarea[placeholder="우선순위 1"]')?.value === 'Write report');
  });

  test('a block starting now is announced through the system notification', async (t) => {
    const slot = slotOf(new Date());
    if (slot === null) {
      t.skip('the hour from 03:00 to 04:00 has no slot');
      return;
    }
    const announced = app.nextEvent((e) => e.event === 'notification', 20000);
    await app.invoke('save_time_block', {
      date: today,
      block: { id: 'now-block', startSlot: slot, endSlot: slot + 1, title: 'Focus', category: 'study' },
    });
    await restart(app);
    const event = await announced;
    assert.equal(event.title, '다음 일정: Focus');
    const hour = SLOT_HOURS[Math.floor(slot / 2)];
    assert.equal(event.body, `${pad2(hour)}:${slot % 2 === 0 ? '00' : '30'} 시작`);
  });

  test('screenshots of the planner in the light and the dark theme', async () => {
    await app.invoke('save_time_block', {
      date: today,
      block: { id: 'shot-1', startSlot: 10, endSlot: 13, title: 'Team sync', category: 'meeting' },
    });
    for (const theme of ['light', 'dark']) {
      await page.evaluate((value) => localStorage.setItem('quelmora-theme', value), theme);
      await restart(app);
      await page.waitForSelector('[data-block-id="shot-1"]');
      assert.equal(await page.evaluate(() => document.documentElement.getAttribute('data-theme')), theme);
      await app.screenshot(`planner-${theme}`);
    }
  });
});

describe('carry-over at start', () => {
  let app;

  before(async () => {
    app = await startApp();
  });

  after(async () => {
    await app?.dispose();
  });

  test("yesterday's unfinished priorities open the dialog; confirming brings them into today", async () => {
    const { page } = app;
    const yesterday = dateKey(daysFromToday(-1));
    const today = dateKey(new Date());
    const saved = await app.invoke('save_priorities', {
      date: yesterday,
      priorities: [
        { id: 'y1', text: 'Renew passport', done: false },
        { id: 'y2', text: 'Finished one', done: true },
        { id: 'y3', text: 'Water plants', done: false },
      ],
    });
    assert.equal(saved.ok, true, saved.error);
    await restart(app);
    await page.waitForSelector('.block-modal');
    const dialog = await text(page, '.block-modal');
    assert.match(dialog, /어제 미완료 항목/);
    assert.match(dialog, /Renew passport/);
    assert.doesNotMatch(dialog, /Finished one/);
    const [first] = await page.$$('.block-modal input[type="checkbox"]');
    await first.click();
    const confirm = await page.waitForSelector('xpath/.//button[contains(., "개 가져오기")]');
    assert.equal(await confirm.evaluate((b) => b.textContent), '1개 가져오기');
    await confirm.click();
    await page.waitForSelector('.block-modal', { hidden: true });
    const rows = await waitFor(async () => {
      const stored = await dbPriorities(app, today);
      return stored.some((r) => r.text === 'Water plants') ? stored : null;
    });
    assert.deepEqual(
      rows.map((r) => [r.text, r.done]),
      [
        ['Water plants', false],
        ['', false],
        ['', false],
      ],
    );
    const left = await dbPriorities(app, yesterday);
    assert.deepEqual(
      left.map((r) => [r.text, r.done]),
      [
        ['Renew passport', false],
        ['Finished one', true],
        ['Water plants', false],
      ],
    );
  });
});

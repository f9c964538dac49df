// Where a carried card lands, with the real mouse in the window at 1600×1000: in the
// column under the pointer when it lets go, and while it is carried only the list the
// pointer is over scrolls by itself. On ten years of use (Review lies at the board's
// lower edge, Ready and In Progress hold a thousand cards each) and on a board of a few
// cards let go just inside a column's lower edge; each checked against the database.
import assert from 'node:assert/strict';
import { after, afterEach, before, beforeEach, describe, test } from 'node:test';
import { expectOk, sleep, startApp, startAppOnTenYears, waitFor } from '../harness.mjs';


const kanban = (app) => expectOk(app.readDatabase('get_kanban_items'));

// Long enough for a list or the board to scroll a long way by itself if it were going to:
// the checks after it ask that nothing moved, which holds however slow the machine is.
const STILL = 1500;

async function setSize(page) {
  await page.setViewport({ width: 1600, height: 1000 });
  await page.waitForFunction(() => innerWidth === 1600 && innerHeight === 1000);
}

// The box of the first element matching `selector`, as far as the board shows it.
function shownBox(page, selector) {
  return page.$eval(selector, (element) => {
    const box = element.getBoundingClientRect();
    const clip = element.closest('.planner-col').getBoundingClientRect();
    const top = Math.max(box.top, clip.top);
    const bottom = Math.min(box.bottom, clip.bottom);
    return { left: box.left, right: box.right, top, bottom, x: (box.left + box.right) / 2, y: (top + bottom) / 2 };
  });
}

const column = (key) => `.kanban-col[data-column="${key}"]`;

let carrying = false;

// Presses on `from`, goes past the distance that starts a drag, and carries the card to
// `to` with the button still down.
async function carry(page, from, to) {
  await page.mouse.move(from.x, from.y);
  await page.mouse.down();
  carrying = true;
  await page.mouse.move(from.x + 10, from.y + 10, { steps: 3 });
  await page.waitForSelector('[data-floating-copy]');
  await page.mouse.move(to.x, to.y, { steps: 20 });
}

async function letGo(page) {
  carrying = false;
  await page.mouse.up();
}

// A test that failed with a card still carried puts it back, so the next one starts
// with nothing in hand.
async function putBack(page) {
  if (!carrying) return;
  await page.keyboard.press('Escape');
  await letGo(page);
  await page.waitForFunction(() => !document.querySelector('[data-floating-copy]'));
}

// Each test starts with the board and its lists at their tops.
async function scrollToTops(page) {
  await page.waitForFunction(() => !document.querySelector('[data-floating-copy]'));
  await page.evaluate(() => {
    for (const area of document.querySelectorAll('.kanban-board, .kanban-board [data-card-list]')) area.scrollTop = 0;
  });
}

function scrollTops(page) {
  return page.evaluate(() => ({
    board: document.querySelector('.kanban-board').scrollTop,
    ready: document.querySelector('.kanban-col[data-column="ready"] [data-card-list]').scrollTop,
    inProgress: document.querySelector('.kanban-col[data-column="inProgress"] [data-card-list]').scrollTop,
  }));
}

// The scroll positions once the page has drawn what the last pointer move did. On its way
// the pointer may pass through the edge of Ready's list, which then scrolls a little, as
// it should; from here on nothing may move.
async function settledScrollTops(page) {
  await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
  return scrollTops(page);
}

// The columns drawn with the drop outline.
const outlined = (page) =>
  page.$$eval('.kanban-col', (columns) => columns.filter((c) => c.style.outline.includes('solid')).map((c) => c.dataset.column));

async function announced(page) {
  const handle = await page.waitForFunction(() => document.querySelector('[data-drop-announcement]').textContent || null);
  return handle.jsonValue();
}

// A card of Ready, grabbed near its upper edge, so that the floating copy reaches well
// below the pointer.
async function grabReadyCard(page, id) {
  const card = await page.waitForSelector(`${column('ready')} [data-kanban-id="${id}"]`);
  const box = await card.boundingBox();
  return { x: box.x + 40, y: box.y + 6 };
}

describe('drops on ten years of use at 1600×1000', () => {
  let app;
  let page;

  before(async () => {
    app = await startAppOnTenYears();
    page = app.page;
    await setSize(page);
    await page.waitForSelector(`${column('ready')} .kanban-item`, { timeout: 60000 });
    // Yesterday's unfinished priorities are offered first.
    await page.waitForSelector('.block-modal', { timeout: 30000 });
    await page.evaluate(() => {
      [...document.querySelectorAll('.block-modal button')].find((b) => b.textContent.trim() === '건너뛰기').click();
    });
    await page.waitForFunction(() => !document.querySelector('.block-modal'), { timeout: 20000 });
  });

  beforeEach(() => scrollToTops(page));
  afterEach(() => putBack(page));

  after(async () => {
    await app?.dispose();
  });

  test('a card carried to Review, at the board\'s lower edge, lands in Review; the board stays under the still pointer', async () => {
    const before = await kanban(app);
    assert.deepEqual([before.review.length, before.done.length], [0, 0]);
    const board = await (await page.$('.kanban-board')).boundingBox();
    const review = await shownBox(page, column('review'));
    assert.ok(review.top > board.y + board.height * 0.8, 'Review lies wholly in the lowest fifth of the board');
    const card = before.ready[1];

    await carry(page, await grabReadyCard(page, card.id), review);
    await sleep(STILL);
    assert.equal((await scrollTops(page)).board, 0, 'the board stayed where it was');
    assert.deepEqual(await outlined(page), ['review']);
    await letGo(page);

    assert.equal(await announced(page), `카드 "${card.text}", Review 열 끝에 놓음.`);
    await waitFor(async () => (await kanban(app)).review.some((c) => c.id === card.id), { what: 'the card stored in Review' });
    assert.deepEqual((await kanban(app)).done, []);
  });

  test('a card held still over In Progress leaves Ready and the board where they are', async () => {
    const card = (await kanban(app)).ready[1];

    await carry(page, await grabReadyCard(page, card.id), await shownBox(page, `${column('inProgress')} [data-card-list]`));
    const arrived = await settledScrollTops(page);
    await sleep(STILL);
    assert.deepEqual(await scrollTops(page), arrived, 'no list scrolled under the still pointer');
    assert.equal(arrived.board, 0);
    await letGo(page);

    assert.equal(await announced(page), `카드 "${card.text}", In Progress 열 끝에 놓음.`);
    await waitFor(async () => (await kanban(app)).inProgress.at(-1)?.id === card.id, { what: 'the card last in In Progress' });
  });

  test('a card held still over the brain dump scrolls no list of the board', async () => {
    const card = (await kanban(app)).ready[1];

    await carry(page, await grabReadyCard(page, card.id), await shownBox(page, '[data-brain-dump-drop]'));
    const arrived = await settledScrollTops(page);
    await sleep(STILL);
    assert.deepEqual(await scrollTops(page), arrived, 'no list scrolled under the still pointer');
    assert.equal(arrived.board, 0);
    await letGo(page);

    assert.equal(await announced(page), `카드 "${card.text}", 브레인덤프 끝에 놓음.`);
    await waitFor(async () => !(await kanban(app)).ready.some((c) => c.id === card.id), { what: 'the card gone from Ready' });
  });
});

describe('a release just inside a column\'s lower edge at 1600×1000', () => {
  let app;
  let page;

  before(async () => {
    app = await startApp();
    page = app.page;
    for (const key of ['ready', 'inProgress', 'review', 'done']) {
      for (let i = 1; i <= 3; i += 1) {
        const reply = await app.invoke('add_kanban_item', { text: `${key} ${i}`, column: key, description: '' });
        assert.equal(reply.ok, true, reply.error);
      }
    }
    await page.evaluate(() => window.location.reload());
    await app.waitForInterface();
    await setSize(page);
    await page.waitForFunction(() => document.querySelectorAll('.kanban-item').length === 12);
  });

  afterEach(() => putBack(page));

  after(async () => {
    await app?.dispose();
  });

  for (const [key, label] of [
    ['inProgress', 'In Progress'],
    ['review', 'Review'],
  ]) {
    test(`a card let go 6 px above ${label}'s lower edge, by its "추가", lands in ${label}`, async () => {
      await page.waitForFunction(() => !document.querySelector('[data-floating-copy]'));
      const target = await page.$eval(column(key), (c) => {
        const box = c.getBoundingClientRect();
        const add = [...c.querySelectorAll('button')].find((b) => b.textContent.trim() === '추가').getBoundingClientRect();
        return { x: add.left + add.width / 2, y: box.bottom - 6 };
      });
      const card = await page.$eval(`${column('ready')} .kanban-item`, (c) => ({ id: c.dataset.kanbanId, text: c.textContent }));
      await carry(page, await grabReadyCard(page, card.id), target);
      await letGo(page);

      assert.equal(await announced(page), `카드 "${card.text}", ${label} 열 끝에 놓음.`);
      await waitFor(async () => (await kanban(app))[key].at(-1)?.id === card.id, { what: `the card last in ${label}` });
    });
  }
});

// The real window on ten years of use (quelmora-make-bench-db: 3,650 days ending today,
// 5,000 cards, 5,000 notes, long descriptions): it starts with yesterday's unfinished
// priorities on offer, a kanban column scrolls to its last card,
// a card dragged to another column is stored there, and the 1-MiB description opens in
// its dialog with the window still answering.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { dragMouse, expectOk, startAppOnTenYears, waitFor } from '../harness.mjs';


// Generous bounds: the suite also runs on loaded two-core machines with software
// rendering; the speed itself is measured by tools/bench/shell.
const STEP = { timeout: 120000 };

async function centreOf(page, selector) {
  const handle = await page.waitForSelector(selector);
  const box = await handle.boundingBox();
  return { x: box.x + box.width / 2, y: box.y + Math.min(box.height / 2, 20) };
}

// Scrolls the list of cards in `column` to its end or back to its start; answers the
// list's scroll position, or null when the column has no scrolling list.
function scrollColumn(page, column, toEnd) {
  return page.evaluate(
    (selector, end) => {
      const area = document.querySelector(selector);
      const scroller = [area, ...area.querySelectorAll('*')].find((el) => {
        const overflow = getComputedStyle(el).overflowY;
        return (overflow === 'auto' || overflow === 'scroll') && el.scrollHeight > el.clientHeight;
      });
      if (!scroller) return null;
      scroller.scrollTop = end ? scroller.scrollHeight : 0;
      return scroller.scrollTop;
    },
    column,
    toEnd,
  );
}

const kanban = (app) => expectOk(app.readDatabase('get_kanban_items'));

describe('ten years of use in the real window', () => {
  let app;
  let page;

  before(async () => {
    app = await startAppOnTenYears();
    page = app.page;
  });

  after(async () => {
    await app?.dispose();
  });

  test('starts on the ten-years database with its boards', async () => {
    await page.waitForSelector('.kanban-col[data-column="ready"] [data-kanban-id="k1"]');
    await page.waitForSelector('.kanban-col[data-column="inProgress"] [data-kanban-id="k2"]');
    const header = await page.$eval('.kanban-col[data-column="ready"]', (c) => c.textContent);
    assert.match(header, /1000/, 'the column counts its thousand cards');
  });

  test('the decade ends today: yesterday\'s unfinished priorities are offered, and skipping closes the offer', STEP, async () => {
    const offer = await page.waitForFunction(
      () => {
        const dialog = document.querySelector('.block-modal[role="dialog"]');
        return dialog && dialog.textContent.includes('어제 미완료 항목') ? dialog.textContent : null;
      },
      { timeout: 30000 },
    );
    assert.match(await offer.jsonValue(), /우선순위 \d/);
    await page.evaluate(() => {
      const skip = [...document.querySelectorAll('.block-modal button')].find((b) => b.textContent.trim() === '건너뛰기');
      skip.click();
    });
    await page.waitForFunction(() => !document.querySelector('.block-modal'), { timeout: 20000 });
  });

  test('the Ready column scrolls to its last card', async () => {
    const column = '.kanban-col[data-column="ready"]';
    const scrolled = await scrollColumn(page, column, true);
    assert.ok(scrolled > 0, 'the column has a scrolling list and it moved');
    const lastVisible = await waitFor(
      () =>
        page.evaluate((selector) => {
          const card = document.querySelector(`${selector} [data-kanban-id="k4996"]`);
          if (!card) return false;
          const box = card.getBoundingClientRect();
          const area = document.querySelector(selector).getBoundingClientRect();
          return box.bottom > area.top && box.top < area.bottom;
        }, column),
      { timeout: 20000, what: 'the last card of Ready in view' },
    );
    assert.ok(lastVisible);
    assert.equal(await scrollColumn(page, column, false), 0);
    await page.waitForSelector(`${column} [data-kanban-id="k6"]`);
  });

  test('a card dragged from Ready to In Progress is stored there', STEP, async () => {
    const from = await centreOf(page, '[data-kanban-id="k6"]');
    const to = await centreOf(page, '.kanban-col[data-column="inProgress"] .kanban-item');
    await dragMouse(page, from, to, { steps: 20, pastThreshold: true });
    const column = '.kanban-col[data-column="inProgress"]';
    await page.waitForFunction((selector) => document.querySelector(selector).textContent.includes('1001'), { timeout: 30000 }, column);
    await page.waitForFunction(() => !document.querySelector('.kanban-col[data-column="ready"] [data-kanban-id="k6"]'), { timeout: 20000 });
    await waitFor(async () => (await kanban(app)).inProgress.some((card) => card.id === 'k6'), {
      what: 'k6 stored in In Progress',
    });
    const board = await kanban(app);
    assert.equal(board.ready.some((card) => card.id === 'k6'), false);
    assert.equal(board.ready.length, 999);
    assert.equal(board.inProgress.length, 1001);
    assert.equal(board.inProgress.at(-1).id, 'k6', 'a card moved to another column goes last');
    // The column draws only the cards in view: the moved card shows at its end.
    assert.ok((await scrollColumn(page, column, true)) > 0);
    await page.waitForSelector(`${column} [data-kanban-id="k6"]`, { timeout: 20000 });
    assert.equal(await scrollColumn(page, column, false), 0);
  });

  test('the 1-MiB description opens in its dialog and the window keeps answering', STEP, async () => {
    await page.click('[data-kanban-id="k1"]');
    const preview = await page.waitForFunction(
      () => {
        const el = document.querySelector('.block-modal [data-testid="item-preview"]');
        return el && el.textContent.includes('1주차 회고') ? el.textContent.length : null;
      },
      { timeout: 60000 },
    );
    assert.ok((await preview.jsonValue()) > 100000, 'the long description is drawn');
    assert.equal(await page.$eval('.block-modal [data-item-title]', (input) => input.value), '긴 설명 1MB');
    const answered = await Promise.race([page.evaluate(() => 'answering'), new Promise((r) => setTimeout(() => r('stuck'), 10000))]);
    assert.equal(answered, 'answering');
    // Escape closes the dialog from inside it; the click left the focus on the card.
    await page.focus('.block-modal [data-item-title]');
    await page.keyboard.press('Escape');
    await page.waitForFunction(() => !document.querySelector('.block-modal'), { timeout: 20000 });
  });
});

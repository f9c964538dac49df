// The mouse wheel while a board card is carried, in the real window: it scrolls the list
// under the floating copy, the card lands where the wheel took it, and the drop is
// announced where the card went; each checked against the database.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { centreOf, expectOk, startApp, waitFor } from '../harness.mjs';

const db = (app, command) => expectOk(app.readDatabase(command));

const DONE_LIST = '.kanban-col[data-column="done"] [data-card-list]';
const CARDS = 40;

// Picks the card up and carries it to `to`, past the distance that starts a drag.
async function carry(page, from, to) {
  await page.mouse.move(from.x, from.y);
  await page.mouse.down();
  await page.mouse.move(from.x + 10, from.y + 10, { steps: 3 });
  await page.mouse.move(to.x, to.y, { steps: 15 });
  await page.waitForSelector('[data-floating-copy]');
}

// Turns the wheel where the pointer is and waits for the list to have scrolled.
async function wheelDown(page, list, deltaY) {
  const before = await page.$eval(list, (l) => l.scrollTop);
  await page.mouse.wheel({ deltaY });
  await page.waitForFunction((sel, top) => document.querySelector(sel).scrollTop > top, {}, list, before);
}

async function announced(page) {
  const handle = await page.waitForFunction(() => document.querySelector('[data-drop-announcement]').textContent || null);
  return handle.jsonValue();
}

describe('the wheel while a board card is carried', () => {
  let app;
  let page;

  before(async () => {
    app = await startApp();
    page = app.page;
    await page.evaluate(async (count) => {
      // Ids come from the core's millisecond clock: an add within the same millisecond
      // meets the key and is simply made again.
      const add = async (text, column) => {
        for (;;) {
          try {
            return await window.quelmora.invoke('add_kanban_item', { text, column, description: '' });
          } catch (error) {
            if (!String(error?.message ?? error).includes('UNIQUE')) throw error;
          }
        }
      };
      for (let i = 0; i < count; i += 1) await add(`wheel ${i}`, 'done');
      await add('carried', 'review');
    }, CARDS);
    await page.evaluate(() => window.location.reload());
    await app.waitForInterface();
    await page.waitForFunction((sel) => document.querySelectorAll(`${sel} .kanban-item`).length > 5, {}, DONE_LIST);
  });

  after(async () => {
    await app?.dispose();
  });

  test('scrolls the card\'s own list, and the card lands where the wheel took it', async () => {
    const box = await (await page.$(DONE_LIST)).boundingBox();
    const first = await page.$eval(`${DONE_LIST} .kanban-item`, (c) => {
      const b = c.getBoundingClientRect();
      return { x: b.left + b.width / 2, y: b.top + b.height / 2, text: c.querySelector('span').textContent };
    });
    const shownBefore = await page.$$eval(
      `${DONE_LIST} .kanban-item`,
      (cards, bottom) => cards.filter((c) => c.getBoundingClientRect().top < bottom).length,
      box.y + box.height,
    );
    // Carried to the middle of its list, away from the edges where the list scrolls by itself.
    await carry(page, first, { x: box.x + box.width / 2, y: box.y + box.height / 2 });
    await wheelDown(page, DONE_LIST, 600);
    await page.mouse.up();

    const said = await announced(page);
    const heard = said.match(/^카드 "(.*)", Done 열 (\d+)번째에 놓음\.$/);
    assert.ok(heard, said);
    assert.equal(heard[1], first.text);
    const position = Number(heard[2]);
    assert.ok(position > shownBefore, `placed ${position}th, beyond the ${shownBefore} cards shown before the wheel`);
    await waitFor(
      async () => (await db(app, 'get_kanban_items')).done.findIndex((c) => c.text === first.text) === position - 1,
      { what: 'the card at the announced place in the database' },
    );
    assert.equal((await db(app, 'get_kanban_items')).done.length, CARDS);
  });

  test('scrolls the list of another column it is carried over, and the card goes to that column\'s end', async () => {
    await page.$eval(DONE_LIST, (l) => {
      l.scrollTop = 0;
    });
    const box = await (await page.$(DONE_LIST)).boundingBox();
    const from = await centreOf(page, '.kanban-col[data-column="review"] .kanban-item');
    await carry(page, from, { x: box.x + box.width / 2, y: box.y + box.height / 2 });
    await wheelDown(page, DONE_LIST, 300);
    await page.mouse.up();

    assert.equal(await announced(page), '카드 "carried", Done 열 끝에 놓음.');
    await waitFor(async () => (await db(app, 'get_kanban_items')).done.at(-1)?.text === 'carried', { what: 'the card last in done' });
    assert.deepEqual((await db(app, 'get_kanban_items')).review, []);
  });
});

// The priorities panel in the real window for the keyboard: a click on "추가" leaves the
// focus in the added row, so what the user types next is that row's text, and is stored.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { expectOk, startApp, waitFor } from '../harness.mjs';

const pad2 = (n) => String(n).padStart(2, '0');
const dateKey = (d) => `${d.getFullYear()}-${pad2(d.getMonth() + 1)}-${pad2(d.getDate())}`;

const rowTexts = (page) => page.$$eval('.priority-row textarea', (areas) => areas.map((a) => a.value));

describe('the priorities panel for the keyboard', () => {
  let app;
  let page;

  before(async () => {
    app = await startApp();
    page = app.page;
    await page.waitForSelector('.priority-row textarea');
  });

  after(async () => {
    await app?.dispose();
  });

  test('"추가" puts the focus in the new row: the typed text lands there and is saved', async () => {
    const rows = (await rowTexts(page)).length;
    assert.ok(rows < 5, `the day already has ${rows} rows`);
    const add = await page.evaluate(() => {
      const card = document.querySelector('.priority-row').closest('.section-card');
      const r = [...card.querySelectorAll('button')].find((b) => b.textContent === '추가').getBoundingClientRect();
      return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
    });
    await page.mouse.click(add.x, add.y);
    await page.waitForFunction((n) => document.querySelectorAll('.priority-row textarea').length === n, { polling: 'mutation' }, rows + 1);
    const focused = await page.evaluate(() => {
      const areas = document.querySelectorAll('.priority-row textarea');
      return document.activeElement === areas[areas.length - 1];
    });
    assert.equal(focused, true, 'the focus is not in the added row');
    await page.keyboard.type('새로 추가한 일');
    await page.waitForFunction((n) => document.querySelectorAll('.priority-row textarea')[n]?.value === '새로 추가한 일', { polling: 'mutation' }, rows);
    assert.deepEqual(await rowTexts(page), [...Array(rows).fill(''), '새로 추가한 일']);

    const today = dateKey(new Date());
    await waitFor(async () => (await expectOk(app.readDatabase('get_priorities', { date: today }))).some((p) => p.text === '새로 추가한 일'), {
      what: 'the typed row in the database',
    });
  });
});

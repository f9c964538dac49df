// The boards in the real window: a note and a card added through their dialogs, the note
// dragged onto a kanban column, a card dragged back to the brain dump, and the Markdown
// preview drawing typed HTML as text; each checked against the database.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { centreOf, dragMouse, expectOk, startApp, waitFor } from '../harness.mjs';
import { clickButtonIn } from '../workCycles.mjs';

const db = (app, command) => expectOk(app.readDatabase(command));

// The boards start a drag only after the pointer has travelled.
const dragCard = (page, from, to) => dragMouse(page, from, to, { steps: 15, pastThreshold: true });

async function fillDialog(page, title, description) {
  await page.waitForSelector('.block-modal [data-item-title]');
  await page.type('.block-modal [data-item-title]', title);
  if (description !== undefined) await page.type('.block-modal textarea', description);
  const buttons = await page.$$('.block-modal button');
  for (const button of buttons) {
    if ((await button.evaluate((b) => b.textContent)) === '추가') {
      await button.click();
      break;
    }
  }
  await page.waitForFunction(() => !document.querySelector('.block-modal'));
}

describe('boards in the real window', () => {
  let app;
  let page;

  before(async () => {
    app = await startApp();
    page = app.page;
  });

  after(async () => {
    await app?.dispose();
  });

  test('a note and a card added through their dialogs are stored', async () => {
    await clickButtonIn(page, '[data-brain-dump-drop]', '추가');
    await fillDialog(page, 'e2e note', 'line <b>one</b>');
    await clickButtonIn(page, '.kanban-col[data-column="ready"]', '추가');
    await fillDialog(page, 'e2e card');

    await waitFor(async () => (await db(app, 'get_brain_dump_items')).some((n) => n.text === 'e2e note'), {
      what: 'the note in the database',
    });
    const notes = await db(app, 'get_brain_dump_items');
    assert.equal(notes.find((n) => n.text === 'e2e note').description, 'line <b>one</b>');
    const board = await db(app, 'get_kanban_items');
    assert.deepEqual(board.ready.map((c) => c.text), ['e2e card']);
    await page.waitForSelector('.kanban-col[data-column="ready"] .kanban-item');
  });

  test("the note's preview shows typed HTML as text; Escape closes only from inside the dialog", async () => {
    await page.click('[data-brain-dump-id] div[style*="cursor: pointer"]');
    await page.waitForSelector('.block-modal .markdown-body');
    const preview = await page.$eval('.block-modal .markdown-body', (el) => ({
      text: el.innerText,
      bold: el.querySelector('b') !== null,
    }));
    assert.equal(preview.bold, false);
    assert.match(preview.text, /line <b>one<\/b>/);
    // The click left the focus on the row that opened the dialog.
    await page.keyboard.press('Escape');
    assert.ok(await page.$('.block-modal'), 'the dialog stays open');
    await page.focus('.block-modal [data-item-title]');
    await page.keyboard.press('Escape');
    await page.waitForFunction(() => !document.querySelector('.block-modal'));
  });

  test('dragging the note onto the ready column makes it the last card there', async () => {
    const from = await centreOf(page, '[data-brain-dump-id]');
    const to = await centreOf(page, '.kanban-col[data-column="ready"] .kanban-item');
    await dragCard(page, from, to);
    await waitFor(async () => (await db(app, 'get_kanban_items')).ready.length === 2, { what: 'the note in ready' });
    const board = await db(app, 'get_kanban_items');
    assert.deepEqual(board.ready.map((c) => c.text), ['e2e card', 'e2e note']);
    assert.deepEqual(await db(app, 'get_brain_dump_items'), []);
    await page.waitForFunction(() => document.querySelectorAll('.kanban-col[data-column="ready"] .kanban-item').length === 2);
    await page.waitForFunction(() => !document.querySelector('[data-floating-copy]'));
    await app.screenshot('boards-after-drag');
  });

  test('dragging a card onto the brain dump makes it a note again', async () => {
    const from = await centreOf(page, '.kanban-col[data-column="ready"] .kanban-item');
    const to = await centreOf(page, '[data-brain-dump-drop]');
    await dragCard(page, from, to);
    await waitFor(async () => (await db(app, 'get_brain_dump_items')).length === 1, { what: 'the card in the brain dump' });
    assert.deepEqual((await db(app, 'get_brain_dump_items')).map((n) => n.text), ['e2e card']);
    assert.deepEqual((await db(app, 'get_kanban_items')).ready.map((c) => c.text), ['e2e note']);
    await page.waitForFunction(() => !document.querySelector('[data-floating-copy]'));
  });

  test('in a column holding A, B, C, D, dragging A onto C gives B, C, A, D, stored after the pause', async () => {
    for (const text of ['A', 'B', 'C', 'D']) {
      const reply = await app.invoke('add_kanban_item', { text, column: 'review', description: '' });
      assert.equal(reply.ok, true, reply.error);
    }
    // Reload the boards the way the archive view's restore does.
    await page.evaluate(() => window.location.reload());
    await app.waitForInterface();
    await page.waitForFunction(() => document.querySelectorAll('.kanban-col[data-column="review"] .kanban-item').length === 4);
    const cards = await page.$$('.kanban-col[data-column="review"] .kanban-item');
    const from = await cards[0].boundingBox();
    const to = await cards[2].boundingBox();
    await dragCard(
      page,
      { x: from.x + from.width / 2, y: from.y + from.height / 2 },
      { x: to.x + to.width / 2, y: to.y + to.height / 2 + 4 },
    );
    await waitFor(
      async () => (await db(app, 'get_kanban_items')).review.map((c) => c.text).join('') === 'BCAD',
      { what: 'the new order in the database' },
    );
  });

  test('a card dragged and left in place ignores the next click and opens on the one after', async () => {
    const selector = '.kanban-col[data-column="review"] .kanban-item';
    const start = await centreOf(page, selector);
    await dragCard(page, start, { x: start.x, y: start.y + 2 });
    await page.waitForFunction(() => !document.querySelector('[data-floating-copy]'));
    await page.click(selector);
    assert.equal(await page.$('.block-modal'), null, 'the first click after the drag opens nothing');
    await page.click(selector);
    await page.waitForSelector('.block-modal');
    await page.focus('.block-modal [data-item-title]');
    await page.keyboard.press('Escape');
    await page.waitForFunction(() => !document.querySelector('.block-modal'));
  });

  test('a 200 KB description renders in the preview; dead and relative links keep the dialog', async () => {
    const paragraph = 'Some **bold** text with a [link](https://example.com/x) and `code`.\n\n- [x] done\n- [ ] open\n\n';
    const description = `# Large\n\n[relative](./foo) [dead](javascript:alert(1))\n\n${paragraph.repeat(Math.ceil(200 * 1024 / paragraph.length))}`;
    const reply = await app.invoke('add_kanban_item', { text: 'large card', column: 'done', description });
    assert.equal(reply.ok, true, reply.error);
    await page.evaluate(() => window.location.reload());
    await app.waitForInterface();
    const before = await page.evaluate(() => window.location.href);
    await page.click('.kanban-col[data-column="done"] .kanban-item');
    await page.waitForSelector('.block-modal .markdown-body');
    await page.waitForSelector('.block-modal .markdown-body h1', { timeout: 20000 });
    assert.equal(await page.$('.block-modal [data-rendering]'), null);
    // The rest comes from the worker: every task box of the text, to the last one.
    await page.waitForFunction(() => !document.querySelector('.block-modal [data-rest]'), { timeout: 20000 });
    const boxes = await page.$$eval('.block-modal .markdown-body input[type="checkbox"]', (list) => list.length);
    assert.equal(boxes, 2 * Math.ceil((200 * 1024) / paragraph.length));
    for (const label of ['relative', 'dead']) {
      await page.$$eval('.block-modal .markdown-body a', (links, wanted) => links.find((a) => a.textContent === wanted).click(), label);
      await new Promise((resolve) => setTimeout(resolve, 300));
      assert.ok(await page.$('.block-modal'), `the dialog stays open after a click on the ${label} link`);
      assert.equal(await page.evaluate(() => window.location.href), before);
    }
    await page.focus('.block-modal [data-item-title]');
    await page.keyboard.press('Escape');
    await page.waitForFunction(() => !document.querySelector('.block-modal'));
  });

  test('a note dropped over the open, empty backlog slide-out goes to the backlog, not to a card hidden beneath it', async () => {
    assert.deepEqual((await db(app, 'get_kanban_items')).backlog, []);
    const [note] = await db(app, 'get_brain_dump_items');
    const columnsBefore = await db(app, 'get_kanban_items');
    await page.click('.backlog-toggle');
    // Its box is read once it has slid all the way in.
    await page.waitForFunction(() => document.querySelector('.backlog-sidebar.open')?.getAnimations().length === 0);
    const slideOut = await (await page.$('.backlog-sidebar')).boundingBox();
    const hidden = await page.$$eval(
      '.kanban-col .kanban-item',
      (cards, left) =>
        cards
          .map((c) => c.getBoundingClientRect())
          .filter((box) => box.right > left + 40 && box.height > 0)
          .map((box) => box.top + box.height / 2),
      slideOut.x,
    );
    assert.ok(hidden.length > 0, 'a column card lies under the slide-out');
    const from = await centreOf(page, '[data-brain-dump-id]');
    await dragCard(page, from, { x: slideOut.x + slideOut.width / 2, y: hidden[0] });
    await waitFor(async () => (await db(app, 'get_kanban_items')).backlog.length === 1, { what: 'the note in the backlog' });
    const board = await db(app, 'get_kanban_items');
    assert.deepEqual(board.backlog.map((c) => c.text), [note.text]);
    for (const key of ['ready', 'inProgress', 'review', 'done']) {
      assert.deepEqual(board[key].map((c) => c.text), columnsBefore[key].map((c) => c.text), key);
    }
    await page.waitForSelector('.backlog-sidebar .kanban-item');
    await page.click('.backlog-toggle');
    await page.waitForSelector('.backlog-sidebar:not(.open)');
  });

  test('a column of 5,000 cards draws only a few of them, scrolls to its end and reorders by dragging', async () => {
    const added = await page.evaluate(async () => {
      // Ids come from the core's millisecond clock: a second add within the same
      // millisecond meets the key and is simply made again.
      let count = 0;
      while (count < 5000) {
        try {
          await window.quelmora.invoke('add_kanban_item', { text: `bulk ${count}`, column: 'inProgress', description: '' });
          count += 1;
        } catch (error) {
          if (!String(error?.message ?? error).includes('UNIQUE')) throw error;
        }
      }
      return count;
    });
    assert.equal(added, 5000);
    await page.evaluate(() => window.location.reload());
    await app.waitForInterface(60000);
    const column = '.kanban-col[data-column="inProgress"]';
    await page.waitForFunction((sel) => document.querySelector(sel)?.textContent.includes('5000'), {}, column);
    const drawn = await page.$$eval(`${column} .kanban-item`, (cards) => cards.length);
    assert.ok(drawn > 3 && drawn < 40, `${drawn} cards drawn`);
    assert.ok((await page.$$('.kanban-item')).length < 120, 'the whole board draws a bounded number of cards');

    await page.$eval(`${column} [data-card-list]`, (list) => {
      list.scrollTop = list.scrollHeight;
    });
    await page.waitForFunction(
      (sel) => [...document.querySelectorAll(`${sel} .kanban-item`)].some((c) => c.textContent === 'bulk 4999'),
      {},
      column,
    );
    assert.ok((await page.$$eval(`${column} .kanban-item`, (cards) => cards.length)) < 40);
    const boxOf = (text) =>
      page.$$eval(`${column} .kanban-item`, (cards, wanted) => {
        const box = cards.find((c) => c.textContent === wanted).getBoundingClientRect();
        return { x: box.left + box.width / 2, y: box.top + box.height / 2 };
      }, text);
    const from = await boxOf('bulk 4999');
    const to = await boxOf('bulk 4997');
    await dragCard(page, from, { x: to.x, y: to.y - 4 });
    await waitFor(
      async () => (await db(app, 'get_kanban_items')).inProgress.slice(-3).map((c) => c.text).join() === 'bulk 4999,bulk 4997,bulk 4998',
      { what: 'the reordered end of the long column in the database', timeout: 30000 },
    );
    assert.equal((await db(app, 'get_kanban_items')).inProgress.length, 5000);
  });
});


// The boards in the real window: a note and a card added through their dialogs, the note
// dragged onto a kanban column, a card dragged back to the brain dump, and the Markdown
// preview drawing typed HTML as text; each checked against the database.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { centreOf, dragMouse, expectOk, startApp, waitFor } from '../harness.mjs';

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

async function clickButtonIn(page, containerSelector, label) {
  const clicked = await page.$eval(
    containerSelector,
    (container, wanted) => {
      const button = [...container.querySelectorAll('button')].find((b) => b.textContent === wanted);
      button?.click();
      return Boolean(button);
    },
    label,
  );
  assert.ok(clicked, `button "${label}" in ${containerSelector}`);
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
});


// The archive and the trash in the real window: rows that the program's own commands
// archived or trashed are listed on their tabs, a restore puts the card back on its board
// without a restart, and emptying the trash removes its rows from the database.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { expectOk, startApp, waitFor } from '../harness.mjs';

async function chooseTab(page, label) {
  await page.click(`.sidebar-nav .sidebar-btn[aria-label="${label}"]`);
}

function mainText(page) {
  return page.$eval('.app-main', (el) => el.innerText);
}

async function waitForMainText(page, text) {
  await waitFor(async () => (await mainText(page)).includes(text), { what: `"${text}" in the view` });
}

// The row's card holds its text, its second line and the two buttons.
function rowLines(page, text) {
  return page.$$eval(
    '.app-main .section-card',
    (cards, wanted) =>
      cards
        .filter((card) => card.firstElementChild?.firstElementChild?.textContent === wanted)
        .map((card) => [...card.firstElementChild.children].map((c) => c.textContent)),
    text,
  );
}

async function clickInRow(page, text, button) {
  const clicked = await page.$$eval(
    '.app-main .section-card',
    (cards, wanted, label) => {
      const card = cards.find((c) => c.firstElementChild?.firstElementChild?.textContent === wanted);
      const target = card && [...card.querySelectorAll('button')].find((b) => b.textContent === label);
      target?.click();
      return Boolean(target);
    },
    text,
    button,
  );
  assert.ok(clicked, `the button "${button}" of the row "${text}"`);
}

describe('archive and trash views in the real window', () => {
  let app;
  let page;

  before(async () => {
    app = await startApp();
    page = app.page;
  });

  after(async () => {
    await app?.dispose();
  });

  test('an archived card is listed on "보관함" and a restore puts it back on its board', async () => {
    const card = await expectOk(app.invoke('add_kanban_item', { text: 'e2e archived card', column: 'ready', description: '' }));
    await expectOk(app.invoke('archive_item', { id: card.id, source: 'kanban' }));

    await chooseTab(page, '보관함');
    await waitForMainText(page, 'e2e archived card');
    assert.deepEqual(await rowLines(page, 'e2e archived card'), [
      ['e2e archived card', `Kanban · ${card.createdAt.slice(0, 10)}`],
    ]);
    await app.screenshot('archive-view');

    await clickInRow(page, 'e2e archived card', '복원');
    await waitForMainText(page, '보관된 항목이 없습니다');
    const board = await expectOk(app.invoke('get_kanban_items'));
    assert.deepEqual(board.ready.map((c) => c.id), [card.id]);

    await chooseTab(page, '플래너');
    await waitForMainText(page, 'e2e archived card');
  });

  test('a trashed note shows its days left on "휴지통", and emptying the trash removes it for good', async () => {
    const note = await expectOk(app.invoke('add_brain_dump_item', { text: 'e2e trashed note', description: '' }));
    await expectOk(app.invoke('delete_brain_dump_item', { id: note.id }));

    await chooseTab(page, '휴지통');
    await waitForMainText(page, 'e2e trashed note');
    assert.deepEqual(await rowLines(page, 'e2e trashed note'), [['e2e trashed note', 'Brain Dump · 30일 남음']]);
    assert.ok((await mainText(page)).includes('삭제된 항목은 30일 후 자동으로 영구 삭제됩니다'));
    await app.screenshot('trash-view');

    await page.$$eval('.app-main button', (buttons) => buttons.find((b) => b.textContent === '휴지통 비우기').click());
    await waitForMainText(page, '휴지통이 비어 있습니다');
    assert.equal((await mainText(page)).includes('휴지통 비우기'), false);
    assert.deepEqual(await expectOk(app.invoke('get_trashed_items')), []);
    const stored = await app.readDatabase('get_brain_dump_items');
    assert.deepEqual(stored, { ok: true, value: [] });
  });
});

// What the tests of saves held behind another process's lock share: the page's notices and
// quit wait as the user sees them, edits of every kind made behind the lock, the calls that
// leave the page, and a quit behind the lock followed by a start again on the same folder.
import assert from 'node:assert/strict';
import { dragMouse, expectOk, holdDatabaseWriteLock, launchApp, makeAppFolder, waitFor } from './harness.mjs';

export const PRIORITY = 'textarea[placeholder="우선순위 1"]';
export const NOTICES = '.error-notice-text';
export const CARDS = (column) => `.kanban-col[data-column="${column}"] .kanban-item`;
export const LOCKED_CAUSE = '다른 프로그램이 데이터 파일을 사용하고 있습니다 (database is locked)';

export const todayOf = (page) =>
  page.evaluate(() => {
    const d = new Date();
    return `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, '0')}-${String(d.getDate()).padStart(2, '0')}`;
  });

export const noticeTexts = (page) => page.$$eval(NOTICES, (found) => found.map((n) => n.textContent));

export async function clickButton(page, container, label) {
  const clicked = await page.$eval(
    container,
    (box, wanted) => {
      const button = [...box.querySelectorAll('button')].find((b) => b.textContent.trim() === wanted);
      button?.click();
      return Boolean(button);
    },
    label,
  );
  assert.ok(clicked, `no button "${label}" in ${container}`);
}

// Two cards in "review" to reorder and one in "ready" to edit, shown by a reload.
export async function seedCards(app) {
  for (const [text, column] of [['첫째', 'review'], ['둘째', 'review'], ['고칠 카드', 'ready']]) {
    await expectOk(app.invoke('add_kanban_item', { text, column, description: '' }));
  }
  await app.page.evaluate(() => window.location.reload());
  await app.waitForInterface();
  await app.page.waitForFunction((sel) => document.querySelectorAll(sel).length === 2, {}, CARDS('review'));
}

// With the lock held: a priority typed, a card edited, a column reordered and a note
// typed in its add dialog; each waits out the lock and fails.
export async function editBehindLock(page) {
  await page.type(PRIORITY, '잠긴 동안 쓴 우선순위');

  await page.click(CARDS('ready'));
  await page.waitForSelector('.block-modal [data-item-title]');
  await page.$eval('.block-modal [data-item-title]', (field) => field.select());
  await page.type('.block-modal [data-item-title]', '잠긴 동안 고친 카드');
  await clickButton(page, '.block-modal .dialog-buttons', '저장');
  await page.waitForFunction(() => !document.querySelector('.block-modal'));

  const cards = await page.$$(CARDS('review'));
  const from = await cards[0].boundingBox();
  const to = await cards[1].boundingBox();
  await dragMouse(
    page,
    { x: from.x + from.width / 2, y: from.y + from.height / 2 },
    { x: to.x + to.width / 2, y: to.y + to.height / 2 + 4 },
    { steps: 15, pastThreshold: true },
  );
  await page.waitForFunction(() => !document.querySelector('[data-floating-copy]'));
  await page.waitForFunction(
    (sel) => [...document.querySelectorAll(sel)].map((c) => c.textContent).join('|').indexOf('둘째') <
      [...document.querySelectorAll(sel)].map((c) => c.textContent).join('|').indexOf('첫째'),
    {},
    CARDS('review'),
  );

  await clickButton(page, '[data-brain-dump-drop]', '추가');
  await page.waitForSelector('.block-modal [data-item-title]');
  await page.type('.block-modal [data-item-title]', '잠긴 동안 쓴 메모');
  await clickButton(page, '.block-modal .dialog-buttons', '추가');
  await page.waitForSelector('.block-modal [role="alert"]', { timeout: 60000 });

  // Every kind has failed once and says so.
  await waitFor(async () => (await noticeTexts(page)).length >= 4, { timeout: 60000, what: 'four failed-save notices' });
  for (const text of await noticeTexts(page)) assert.equal(text, `저장하지 못했습니다: ${LOCKED_CAUSE}`);
}

export const quitWait = (page) =>
  page.evaluate(() => {
    const box = document.querySelector('.quit-wait');
    if (!box) return null;
    return {
      heading: box.querySelector('h3')?.textContent,
      items: [...box.querySelectorAll('li')].map((li) => li.textContent),
      causes: [...box.querySelectorAll('.quit-wait-cause')].map((p) => p.textContent),
      buttons: [...box.querySelectorAll('button')].map((b) => b.textContent),
    };
  });

// Quits through the tray's "종료" with the lock still held: the page shows what it waits for.
export async function quitAndSeeTheWait(app, today, expectedItems) {
  const waiting = app.nextEvent((e) => e.event === 'waiting-for-saves', 120000);
  await app.control('tray-menu quit');
  await waiting;
  const shown = await waitFor(
    async () => {
      const seen = await quitWait(app.page);
      return seen && expectedItems.every((item) => seen.items.includes(item)) ? seen : null;
    },
    { timeout: 60000, what: 'the quit wait naming every held save' },
  );
  assert.equal(shown.heading, '저장하지 못한 변경이 있어 종료를 기다리고 있습니다');
  assert.deepEqual(shown.causes, [`원인: ${LOCKED_CAUSE}`]);
  assert.deepEqual(shown.buttons, ['저장하지 않고 종료']);
  assert.equal((await app.windowState()).visible, true, 'the window shows the wait');
  assert.equal(app.running, true);
  assert.ok(shown.items.includes(`${today}의 우선순위`));
}

// Notes in the page, from now on, the name of every call that leaves for the shell and how
// long it may wait for the lock (null: the core's own wait).
export const watchSends = (page) =>
  page.evaluate(() => {
    const transport = window.qt.webChannelTransport;
    const send = transport.send;
    window.__sentCalls = [];
    transport.send = function (message) {
      const data = JSON.parse(message);
      if (data.type === 6 && data.object === 'quelmora' && String(data.method).startsWith('invoke')) {
        window.__sentCalls.push({ name: data.args[1], busyWaitMs: data.args[3] ?? null });
      }
      return send.call(this, message);
    };
  });
export const sentCalls = (page) => page.evaluate(() => window.__sentCalls);

// Fails as soon as the program has ended, instead of waiting out a step's whole timeout.
export const whileRunning = (app, promise, what) =>
  Promise.race([
    promise,
    app.exited.then((info) => {
      throw new Error(`the program ended (${JSON.stringify(info)}) while ${what}`);
    }),
  ]);

// A program in a folder of its own: `behindLock` runs once its interface is up and takes
// another process's write lock through the function it is given; then the lock goes, the
// program must end by itself with 0, and `afterRestart` looks at the program started
// again on the same folder.
export async function quitBehindLock(behindLock, afterRestart) {
  const dir = await makeAppFolder();
  const app = await launchApp({ dir });
  let lock;
  try {
    await app.waitForInterface();
    await behindLock(app, async () => {
      lock = await holdDatabaseWriteLock(app.dataDir);
    });
    assert.ok(lock, 'the lock was taken');
    await lock.release();
    lock = null;
    const { code } = await app.exited;
    assert.equal(code, 0, app.stderr);
  } finally {
    await lock?.release();
    await app.dispose({ keepFolder: true });
  }

  const restarted = await launchApp({ dir });
  try {
    await restarted.waitForInterface();
    await afterRestart(restarted);
    assert.equal(await restarted.quit(), 0);
  } finally {
    await restarted.dispose();
  }
}

// The pause the page keeps after typing before it sends the priorities (300 ms), stretched
// to ten minutes: a signal or a quit sent after typing comes within it on a machine however
// busy, and only the quit can send the save.
const PRIORITY_SAVE_DELAY_MS = 300;
export const holdThePauseAfterTyping = (page) =>
  page.evaluate((pause) => {
    const setTimeoutOfPage = window.setTimeout;
    window.setTimeout = function (handler, ms, ...rest) {
      return setTimeoutOfPage.call(this, handler, ms === pause ? 600000 : ms, ...rest);
    };
  }, PRIORITY_SAVE_DELAY_MS);

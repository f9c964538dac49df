// Saves that fail while another process holds the database: they go again by themselves
// while the program runs, and quitting waits for them (showing what it waits for) until
// they are stored or the user chooses to end without them.
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { centreOf, dragMouse, expectOk, holdDatabaseWriteLock, launchApp, makeAppFolder, sleep, waitFor, withApp } from '../harness.mjs';

const PRIORITY = 'textarea[placeholder="우선순위 1"]';
const NOTICES = '.error-notice-text';
const CARDS = (column) => `.kanban-col[data-column="${column}"] .kanban-item`;
const LOCKED_CAUSE = '다른 프로그램이 데이터 파일을 사용하고 있습니다 (database is locked)';

const todayOf = (page) =>
  page.evaluate(() => {
    const d = new Date();
    return `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, '0')}-${String(d.getDate()).padStart(2, '0')}`;
  });

const noticeTexts = (page) => page.$$eval(NOTICES, (found) => found.map((n) => n.textContent));

async function clickButton(page, container, label) {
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
async function seedCards(app) {
  for (const [text, column] of [['첫째', 'review'], ['둘째', 'review'], ['고칠 카드', 'ready']]) {
    await expectOk(app.invoke('add_kanban_item', { text, column, description: '' }));
  }
  await app.page.evaluate(() => window.location.reload());
  await app.waitForInterface();
  await app.page.waitForFunction((sel) => document.querySelectorAll(sel).length === 2, {}, CARDS('review'));
}

// With the lock held: a priority typed, a card edited, a column reordered and a note
// typed in its add dialog; each waits out the lock and fails.
async function editBehindLock(page) {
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

const quitWait = (page) =>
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
async function quitAndSeeTheWait(app, today, expectedItems) {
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
const watchSends = (page) =>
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
const sentCalls = (page) => page.evaluate(() => window.__sentCalls);

// Fails as soon as the program has ended, instead of waiting out a step's whole timeout.
const whileRunning = (app, promise, what) =>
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
async function quitBehindLock(behindLock, afterRestart) {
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

describe('saves held behind another process\'s lock', () => {
  it('at quit: a save still on its way is waited for past every timeout; the window stays, refuses a close, comes back from the tray, and the program ends 0 with the text stored', () =>
    quitBehindLock(
      async (app, takeLock) => {
        const today = await todayOf(app.page);
        await watchSends(app.page);
        await takeLock();
        await app.page.type(PRIORITY, '종료 직전에 쓴 우선순위');
        // The save has left the page and waits for the lock in the core (up to 5 s) when
        // "종료" comes: nothing has failed yet.
        await waitFor(async () => (await sentCalls(app.page)).some((c) => c.name === 'save_priorities'), {
          timeout: 30000,
          what: 'the priority save to leave the page',
        });
        assert.deepEqual(await noticeTexts(app.page), []);
        const waiting = app.nextEvent((e) => e.event === 'waiting-for-saves', 120000);
        const quitAt = Date.now();
        await app.control('tray-menu quit');
        await whileRunning(app, waiting, 'a save was still on its way');
        const shown = await waitFor(
          async () => {
            const seen = await quitWait(app.page);
            return seen?.items.includes(`${today}의 우선순위`) ? seen : null;
          },
          { timeout: 60000, what: 'the quit wait naming the priority' },
        );
        assert.equal(shown.heading, '저장하지 못한 변경이 있어 종료를 기다리고 있습니다');
        assert.deepEqual(shown.causes, [`원인: ${LOCKED_CAUSE}`]);
        assert.equal((await app.windowState()).visible, true, 'a save that failed only at the quit shows the window again');

        // Held well past every timeout of the page and the shell (5 s each, the retries' 30 s):
        // the program must not end before the lock goes.
        const failures = () => app.stderr.split('Failed to save priorities:').length - 1;
        const failuresAtStart = failures();
        const intoTheWait = (ms) => whileRunning(app, sleep(Math.max(0, quitAt + ms - Date.now())), `${ms} ms into the wait`);
        await intoTheWait(10000);
        assert.equal((await app.windowState()).visible, true, 'the window shows the wait');
        assert.equal((await app.closeWindow()).visible, true, 'a close is refused while the program waits');
        await intoTheWait(20000);
        assert.equal((await app.control('hide')).visible, false);
        app.proc.stdin.write('tray-menu show\n');
        await waitFor(async () => (await app.windowState()).visible, { timeout: 30000, what: 'the tray\'s "Quelmora 열기" to show the wait again' });
        await intoTheWait(45000);
        assert.equal((await app.windowState()).visible, true, 'the window shows the wait');
        assert.ok(failures() - failuresAtStart >= 10, `sent again every second while waiting (${failures() - failuresAtStart} failures)`);
        assert.ok(await quitWait(app.page), 'the wait is still shown');
      },
      async (restarted) => {
        const today = await todayOf(restarted.page);
        const priorities = await expectOk(restarted.readDatabase('get_priorities', { date: today }));
        assert.equal(priorities[0].text, '종료 직전에 쓴 우선순위');
      },
    ));

  // How long the reads then wait is a figure of tools/bench/shell/held_lock.sh; here, what
  // keeps it short: every retry leaves with a short wait of its own for the lock.
  it('while a held save goes again by itself, each send asks the core for a short wait for the lock', () =>
    withApp(async (app) => {
      const { page } = app;
      const lock = await holdDatabaseWriteLock(app.dataDir);
      try {
        await page.type(PRIORITY, '잠긴 동안 쓴 우선순위');
        await waitFor(async () => (await noticeTexts(page)).length === 1, { timeout: 60000, what: 'the failed-save notice' });
        // From now on each save of the priorities is a retry.
        await watchSends(page);
        const retries = await waitFor(
          async () => {
            const sent = (await sentCalls(page)).filter((c) => c.name === 'save_priorities');
            return sent.length >= 2 ? sent : null;
          },
          { timeout: 60000, what: 'two retries' },
        );
        // The core's own wait is 5 s; a retry's is a fraction of a second.
        assert.ok(retries.every((c) => c.busyWaitMs !== null && c.busyWaitMs <= 250), JSON.stringify(retries));
      } finally {
        await lock.release();
      }
      await waitFor(async () => (await noticeTexts(page)).length === 0, { timeout: 60000, what: 'the held save to be stored' });
    }));

  it('at quit: the program shows what it waits for, waits, and ends by itself once the lock goes, with every edit stored', () =>
    quitBehindLock(
      async (app, takeLock) => {
        await seedCards(app);
        const today = await todayOf(app.page);
        await takeLock();
        await editBehindLock(app.page);
        await quitAndSeeTheWait(app, today, [
          `${today}의 우선순위`,
          '카드 "잠긴 동안 고친 카드" 수정',
          '칸반 Review 열의 순서',
          '메모 "잠긴 동안 쓴 메모" 추가',
        ]);
        // The wait goes on for as long as the lock is held, sending the saves again.
        const failures = () => app.stderr.split('Failed to save priorities:').length;
        const before = failures();
        await waitFor(() => failures() > before, { timeout: 60000, what: 'the priorities sent again while the program waits' });
        assert.equal(app.running, true);
      },
      async (restarted) => {
        const today = await todayOf(restarted.page);
        assert.equal(await restarted.page.$eval(PRIORITY, (t) => t.value), '잠긴 동안 쓴 우선순위');
        const priorities = await expectOk(restarted.readDatabase('get_priorities', { date: today }));
        assert.equal(priorities[0].text, '잠긴 동안 쓴 우선순위');
        const kanban = await expectOk(restarted.readDatabase('get_kanban_items'));
        assert.deepEqual(kanban.review.map((c) => c.text), ['둘째', '첫째']);
        assert.deepEqual(kanban.ready.map((c) => c.text), ['잠긴 동안 고친 카드']);
        const notes = await expectOk(restarted.readDatabase('get_brain_dump_items'));
        assert.deepEqual(notes.map((n) => n.text), ['잠긴 동안 쓴 메모']);
      },
    ));

  it('at quit: a card dragged to another column behind the lock is waited for, named, and in its new column after a restart', () =>
    quitBehindLock(
      async (app, takeLock) => {
        for (const [text, column] of [['옮길 카드', 'ready'], ['리뷰 카드', 'review']]) {
          await expectOk(app.invoke('add_kanban_item', { text, column, description: '' }));
        }
        await app.page.evaluate(() => window.location.reload());
        await app.waitForInterface();
        await app.page.waitForFunction((sel) => document.querySelectorAll(sel).length === 1, {}, CARDS('review'));
        await takeLock();

        // Dropped on a card of another column: the card goes to the end of that column.
        const from = await centreOf(app.page, CARDS('ready'));
        const to = await centreOf(app.page, CARDS('review'));
        await dragMouse(app.page, from, to, { steps: 15, pastThreshold: true });
        await waitFor(async () => (await noticeTexts(app.page)).length === 1, { timeout: 60000, what: 'the failed-move notice' });
        assert.deepEqual(await noticeTexts(app.page), [`저장하지 못했습니다: ${LOCKED_CAUSE}`]);
        const shownIn = (column) => app.page.$$eval(CARDS(column), (cards) => cards.map((c) => c.textContent));
        assert.deepEqual(await shownIn('ready'), ['옮길 카드'], 'the card stays where the core still holds it');

        const waiting = app.nextEvent((e) => e.event === 'waiting-for-saves', 120000);
        await app.control('tray-menu quit');
        await whileRunning(app, waiting, 'a move was held');
        const shown = await waitFor(
          async () => {
            const seen = await quitWait(app.page);
            return seen?.items.length ? seen : null;
          },
          { timeout: 60000, what: 'the quit wait naming the move' },
        );
        assert.equal(shown.heading, '저장하지 못한 변경이 있어 종료를 기다리고 있습니다');
        assert.deepEqual(shown.items, ['카드 "옮길 카드" 이동']);
        assert.deepEqual(shown.causes, [`원인: ${LOCKED_CAUSE}`]);
        assert.equal((await app.windowState()).visible, true, 'the window shows the wait');
      },
      async (restarted) => {
        const kanban = await expectOk(restarted.readDatabase('get_kanban_items'));
        assert.deepEqual(kanban.ready.map((c) => c.text), []);
        assert.deepEqual(kanban.review.map((c) => c.text), ['리뷰 카드', '옮길 카드']);
      },
    ));

  it('at quit: "저장하지 않고 종료" ends the program with 0 while the lock is still held, storing none of it', async () => {
    const app = await launchApp();
    let lock;
    try {
      await app.waitForInterface();
      const today = await todayOf(app.page);
      lock = await holdDatabaseWriteLock(app.dataDir);
      await app.page.type(PRIORITY, '버릴 우선순위');
      await waitFor(async () => (await noticeTexts(app.page)).length === 1, { timeout: 60000, what: 'the failed-save notice' });
      await quitAndSeeTheWait(app, today, [`${today}의 우선순위`]);
      await app.page.click('.quit-wait button');
      const { code } = await app.exited;
      assert.equal(code, 0, app.stderr);
      assert.ok(lock, 'the lock was held all along');
      await lock.release();
      lock = null;
      const stored = await expectOk(app.readDatabase('get_priorities', { date: today }));
      assert.deepEqual(stored.map((p) => p.text).filter(Boolean), []);
    } finally {
      await lock?.release();
      await app.dispose();
    }
  });

  it('while running: once the lock goes, the held save is stored without a click and its notice goes', () =>
    withApp(async (app) => {
      const { page } = app;
      const today = await todayOf(page);
      const lock = await holdDatabaseWriteLock(app.dataDir);
      try {
        await page.type(PRIORITY, '혼자 저장될 우선순위');
        await waitFor(async () => (await noticeTexts(page)).length === 1, { timeout: 60000, what: 'the failed-save notice' });
        assert.deepEqual(await noticeTexts(page), [`저장하지 못했습니다: ${LOCKED_CAUSE}`]);
      } finally {
        await lock.release();
      }
      await waitFor(async () => (await noticeTexts(page)).length === 0, { timeout: 60000, what: 'the notice to go by itself' });
      const stored = await expectOk(app.readDatabase('get_priorities', { date: today }));
      assert.equal(stored[0].text, '혼자 저장될 우선순위');
    }));
});

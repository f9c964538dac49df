// Quitting while saves fail behind another process's lock: a card's move is waited for and
// named until it is stored, and the user may end at once without what is held.
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { centreOf, dragMouse, expectOk, holdDatabaseWriteLock, launchApp, waitFor } from '../harness.mjs';
import { CARDS, LOCKED_CAUSE, PRIORITY, noticeTexts, quitAndSeeTheWait, quitBehindLock, quitWait, todayOf, whileRunning } from '../heldSaves.mjs';

describe('a quit while saves are held behind another process\'s lock', () => {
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
});

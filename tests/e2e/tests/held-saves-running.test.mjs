// Saves that fail while another process holds the database go again by themselves while
// the program runs, each with a short wait for the lock, and are stored once it goes.
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { expectOk, holdDatabaseWriteLock, waitFor, withApp } from '../harness.mjs';
import { PRIORITY, LOCKED_CAUSE, noticeTexts, sentCalls, todayOf, watchSends } from '../heldSaves.mjs';

describe('saves held behind another process\'s lock while the program runs', () => {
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

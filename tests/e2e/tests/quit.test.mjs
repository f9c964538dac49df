// Quitting while a long command runs, in the real window: the priority typed just before
// "종료" is stored, and the window goes away at once instead of taking input it would
// throw away while the command ends. A busy page is waited for as long as its renderer runs.
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { expectOk, holdDatabaseWriteLock, noteWhenTheSaveLeaves, startApp, waitFor, withTimeout } from '../harness.mjs';
import { PRIORITY, holdThePauseAfterTyping } from '../heldSaves.mjs';
import { rendererPid } from '../workCycles.mjs';

const pad2 = (n) => String(n).padStart(2, '0');
const dateKey = (d) => `${d.getFullYear()}-${pad2(d.getMonth() + 1)}-${pad2(d.getDate())}`;

describe('quitting', () => {
  it('hides the window before a running command ends, and stores the priority typed before the quit', async () => {
    const app = await startApp();
    let lock;
    try {
      const today = dateKey(new Date());
      // A save that waits for another process's write lock (the core waits up to 5 s for
      // it): the command is running until this test lets the lock go.
      lock = await holdDatabaseWriteLock(app.dataDir);
      let answered = false;
      // Its answer never reaches this test: the page's connection goes with the program.
      app
        .invoke('save_priorities', { date: '2031-02-03', priorities: [{ id: 'w-1', text: '기다리는 저장', done: false, sort_order: 0 }] })
        .then(
          () => {
            answered = true;
          },
          () => {},
        );

      await app.page.type('textarea[placeholder="우선순위 1"]', '종료 직전에 쓴 일');
      const hidden = app.nextEvent((e) => e.event === 'windows-hidden', 30000);
      await app.control('tray-menu quit');
      await hidden;
      assert.equal((await app.windowState()).visible, false, 'nothing more can be typed');
      assert.equal(answered, false, 'the command was still running when the window went');
      assert.equal(app.running, true);

      await lock.release();
      lock = null;
      await app.disconnect();
      const { code } = await app.exited;
      assert.equal(code, 0, app.stderr);
      const stored = await expectOk(app.readDatabase('get_priorities', { date: today }));
      assert.deepEqual(stored.map((p) => p.text).filter(Boolean), ['종료 직전에 쓴 일']);
      const waited = await expectOk(app.readDatabase('get_priorities', { date: '2031-02-03' }));
      assert.deepEqual(waited.map((p) => p.text), ['기다리는 저장']);
    } finally {
      await lock?.release();
      await app.dispose();
    }
  });
  // A long task keeps the page from answering for longer than any wait of the shell's; its
  // renderer still runs, and holds the priority typed before it.
  it('waits at "종료" for a page kept busy by a long task, and stores the priority typed before it', async () => {
    const app = await startApp();
    try {
      const today = dateKey(new Date());
      await holdThePauseAfterTyping(app.page);
      await noteWhenTheSaveLeaves(app.page);
      await app.page.type(PRIORITY, '바쁜 동안 쓴 일');
      await app.page.evaluate((busyMs) => {
        setTimeout(() => {
          const sentBefore = window.__prioritiesSent;
          const end = Date.now() + busyMs;
          console.error('e2e: busy from now');
          while (Date.now() < end) {
            // The page's only thread is taken, as by a long task.
          }
          console.error(`e2e: busy until ${end}, ${sentBefore} saves sent before`);
        }, 0);
      }, 8000);
      // "종료" while the page is busy: only once its long task has begun.
      await waitFor(() => app.stderr.includes('e2e: busy from now'), { timeout: 30000, what: 'the long task to begin' });
      const quitAt = Date.now();
      await app.control('tray-menu quit');
      const { code } = await withTimeout(app.exited, 90000, 'the end after "종료"');
      assert.equal(code, 0, app.stderr);
      await app.disconnect();
      const stored = await expectOk(app.readDatabase('get_priorities', { date: today }));
      assert.deepEqual(stored.map((p) => p.text).filter(Boolean), ['바쁜 동안 쓴 일']);
      // What the test is about: "종료" came while the page was busy, still holding the save.
      const busy = app.stderr.match(/e2e: busy until (\d+), (\d+) saves sent before/);
      assert.ok(busy, `the program ended before the page's long task did: ${app.stderr}`);
      assert.ok(quitAt < Number(busy[1]), '"종료" came while the page was busy');
      assert.equal(busy[2], '0', 'the save had left before the long task began');
    } finally {
      await app.dispose();
    }
  });

  // Only a page that can no longer answer is gone without its answer: its renderer ended.
  it('at "종료", goes on without a busy page once its renderer has ended', async () => {
    const app = await startApp();
    try {
      const renderer = await rendererPid(app.proc.pid);
      await app.page.evaluate(() => {
        setTimeout(() => {
          for (;;) {
            // Never answers again.
          }
        }, 0);
      });
      await app.control('tray-menu quit');
      // Control lines are read in order: once this is answered, the quit has begun.
      await app.windowState();
      assert.equal(app.running, true);
      process.kill(renderer, 'SIGKILL');
      const { code } = await withTimeout(app.exited, 60000, 'the end once the renderer had ended');
      assert.equal(code, 0, app.stderr);
    } finally {
      await app.dispose();
    }
  });
});

// Quitting while a long command runs, in the real window: the priority typed just before
// "종료" is stored, and the window goes away at once instead of taking input it would
// throw away while the command ends.
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { expectOk, holdDatabaseWriteLock, startApp } from '../harness.mjs';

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
});

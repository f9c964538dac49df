// Quitting while a long command runs, in the real window: the priority typed just before
// "종료" is stored, and the window goes away at once instead of taking input it would
// throw away while the command ends.
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { expectOk, holdDatabaseWriteLock, startApp, withTimeout } from '../harness.mjs';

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
  // What a desktop or service manager sends at logout and shutdown, and a terminal at
  // Ctrl+C or hang-up: each ends the program as "종료" does.
  it('ends by itself on SIGTERM, SIGINT and SIGHUP with the priority typed just before stored', async () => {
    for (const signal of ['SIGTERM', 'SIGINT', 'SIGHUP']) {
      const app = await startApp();
      try {
        const today = dateKey(new Date());
        const text = `${signal} 직전에 쓴 일`;
        await app.page.type('textarea[placeholder="우선순위 1"]', text);
        // Within the pause after typing: the page still holds the save.
        app.proc.kill(signal);
        const { code, signal: killedBy } = await withTimeout(app.exited, 60000, `the end after ${signal}`);
        assert.equal(killedBy, null, `${signal} ended the process at once`);
        assert.equal(code, 0, app.stderr);
        await app.disconnect();
        const stored = await expectOk(app.readDatabase('get_priorities', { date: today }));
        assert.deepEqual(stored.map((p) => p.text).filter(Boolean), [text], signal);
      } finally {
        await app.dispose();
      }
    }
  });

  // The sender follows with SIGKILL a few seconds later: a save that cannot be stored in
  // that time (another process holds the write lock) does not hold the end.
  it('ends within its bound on SIGTERM while another process holds the write lock, and a second signal does not hold it', async () => {
    const app = await startApp();
    let lock;
    try {
      lock = await holdDatabaseWriteLock(app.dataDir);
      await app.page.type('textarea[placeholder="우선순위 1"]', '잠긴 동안 쓴 일');
      // The quit sends the held save, which waits for the lock.
      app.proc.kill('SIGTERM');
      const waiting = app.nextEvent((e) => e.event === 'windows-hidden' || e.event === 'waiting-for-saves', 30000);
      await waiting;
      app.proc.kill('SIGTERM');
      const { code, signal } = await withTimeout(app.exited, 60000, 'the end after SIGTERM');
      assert.equal(signal, null, 'the signal ended the process at once');
      assert.equal(code, 0, app.stderr);
      assert.match(app.stderr, /^ended by a signal before every change could be stored; the changes not stored are lost$/m);
    } finally {
      await lock?.release();
      await app.dispose();
    }
  });
});

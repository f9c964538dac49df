// SIGTERM, SIGINT and SIGHUP in the real program: each quits as "종료" does, storing the
// priority typed just before it; within its bound while another process holds the lock,
// when the end is no success and standard error names what was lost; and a signal ignored
// at the start (nohup) stays ignored.
import assert from 'node:assert/strict';
import fs from 'node:fs/promises';
import { describe, it } from 'node:test';
import { expectOk, holdDatabaseWriteLock, noteWhenTheSaveLeaves, startApp, waitFor, withTimeout } from '../harness.mjs';
import { PRIORITY, holdThePauseAfterTyping } from '../heldSaves.mjs';

const pad2 = (n) => String(n).padStart(2, '0');
const dateKey = (d) => `${d.getFullYear()}-${pad2(d.getMonth() + 1)}-${pad2(d.getDate())}`;

// SIGTERM now, with another process's write lock held past the signal's bound: the end is
// no success, standard error ends with the loss and the names in `notStored`, and once
// the lock goes the day holds none of the priorities typed.
async function sigtermLoses(app, lock, today, notStored) {
  app.proc.kill('SIGTERM');
  const { code, signal } = await withTimeout(app.exited, 60000, 'the end after SIGTERM');
  assert.equal(signal, null, 'the signal ended the process at once');
  assert.equal(code, 1, app.stderr);
  assert.equal(
    app.stderr.slice(app.stderr.indexOf('ended by a signal')),
    'ended by a signal before every change could be stored; the changes not stored are lost\n' +
      notStored.map((name) => `not stored: ${name}\n`).join(''),
  );
  await lock.release();
  await app.disconnect();
  const stored = await expectOk(app.readDatabase('get_priorities', { date: today }));
  assert.deepEqual(stored.map((p) => p.text).filter(Boolean), [], 'lost, as told');
}

describe('the quit signals', () => {
  // What a desktop or service manager sends at logout and shutdown, and a terminal at
  // Ctrl+C or hang-up: each ends the program as "종료" does.
  it('ends by itself on SIGTERM, SIGINT and SIGHUP with the priority typed just before stored', async () => {
    for (const signal of ['SIGTERM', 'SIGINT', 'SIGHUP']) {
      const app = await startApp();
      try {
        const today = dateKey(new Date());
        const text = `${signal} 직전에 쓴 일`;
        await holdThePauseAfterTyping(app.page);
        await noteWhenTheSaveLeaves(app.page);
        await app.page.type(PRIORITY, text);
        // Within the pause after typing, however slow the machine: the page still holds the save.
        app.proc.kill(signal);
        const { code, signal: killedBy } = await withTimeout(app.exited, 60000, `the end after ${signal}`);
        assert.equal(killedBy, null, `${signal} ended the process at once`);
        assert.equal(code, 0, app.stderr);
        // What the test is about: the signal came before the save left, and the quit sent it.
        assert.doesNotMatch(app.stderr, /e2e: save_priorities left before the quit began/, `${signal} came after the save had left`);
        assert.match(app.stderr, /e2e: save_priorities left after the quit began/, `the quit after ${signal} sent the save`);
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
      assert.equal(code, 1, app.stderr);
      assert.match(app.stderr, /^ended by a signal before every change could be stored; the changes not stored are lost$/m);
    } finally {
      await lock?.release();
      await app.dispose();
    }
  });

  // A priority the page holds after its save failed, the lock held past the signal's bound:
  // the end is no success, and standard error names what was lost as the quit's wait does.
  it('on SIGTERM with the lock held past its bound, ends with 1 and names the priority not stored on standard error', async () => {
    const app = await startApp();
    let lock;
    try {
      const today = dateKey(new Date());
      lock = await holdDatabaseWriteLock(app.dataDir);
      await app.page.type(PRIORITY, '잠긴 동안 쓴 일');
      // The page holds the failed save before the signal: its first answer to the quit is
      // then quick, and already names it.
      await app.page.waitForFunction((name) => window.__quelmoraQuitWaitsFor().includes(name), { timeout: 60000 }, `${today}의 우선순위`);
      await sigtermLoses(app, lock, today, [`${today}의 우선순위`]);
      lock = null;
    } finally {
      await lock?.release();
      await app.dispose();
    }
  });

  // A priority typed again while its first save waits out another process's lock: the
  // second save is still on its way at the signal's bound, and no page holds it yet, since
  // nothing of it has failed. Standard error names it all the same.
  it('on SIGTERM with a priorities save still on its way at its bound, ends with 1 and names that save', async () => {
    const app = await startApp();
    let lock;
    try {
      const today = dateKey(new Date());
      lock = await holdDatabaseWriteLock(app.dataDir);
      await noteWhenTheSaveLeaves(app.page);
      await app.page.type(PRIORITY, '잠긴 동안 쓴 일');
      await waitFor(() => app.stderr.includes('e2e: save_priorities left'), { timeout: 60000, what: 'the first save to leave' });
      await app.page.type(PRIORITY, ', 또 쓴 일');
      // At once: the first save's wait for the lock is not over.
      // Both saves of the day's priorities are the one change, named once; the page holds
      // nothing, since the first's failure is overtaken by the second send.
      await sigtermLoses(app, lock, today, [`save_priorities (${today}) was still on its way`]);
      lock = null;
    } finally {
      await lock?.release();
      await app.dispose();
    }
  });

  // nohup, or a launcher that ignores SIGHUP, asks for the program to outlive a hang-up.
  it('started with SIGHUP ignored, outlives a hang-up and still quits on SIGTERM and SIGINT', async () => {
    const app = await startApp({ launcher: ['nohup'] });
    try {
      const status = await fs.readFile(`/proc/${app.proc.pid}/status`, 'utf8');
      const mask = (name) => BigInt(`0x${status.match(new RegExp(`^${name}:\\s*([0-9a-f]+)$`, 'm'))[1]}`);
      const has = (set, signalNumber) => (mask(set) & (1n << BigInt(signalNumber - 1))) !== 0n;
      assert.ok(has('SigIgn', 1), 'SIGHUP is still ignored');
      assert.ok(has('SigCgt', 15) && has('SigCgt', 2), 'SIGTERM and SIGINT quit in order');
      app.proc.kill('SIGHUP');
      await app.page.type(PRIORITY, '끊긴 뒤에 쓴 일');
      assert.equal((await app.windowState()).visible, true);
      assert.deepEqual(app.events.filter((e) => e.event === 'windows-hidden'), [], 'no quit began');
      assert.equal(app.running, true);
      assert.equal(await app.quit(), 0, app.stderr);
    } finally {
      await app.dispose();
    }
  });
});

// The program under strain: a command that waits on a file that never ends, an edit made
// just before quitting, a second start on the same data, and the page's console errors.
import assert from 'node:assert/strict';
import fs from 'node:fs/promises';
import path from 'node:path';
import { describe, it } from 'node:test';
import {
  expectOk,
  holdDatabaseWriteLock,
  launchApp,
  makeAppFolder,
  makeFifo,
  noteWhenTheSaveLeaves,
  releaseFifo,
  waitFor,
  withApp,
  withTimeout,
} from '../harness.mjs';

// The system calls of a thread asleep for a while (nanosleep, clock_nanosleep).
const SLEEP_CALLS = { x64: ['35', '230'], arm64: ['101', '115'] }[process.arch] ?? [];

// Whether the program's command thread (named "commands") is asleep: while a command
// waits for another process's write lock, SQLite's busy handler sleeps between its tries;
// an idle command thread waits for work on a futex instead.
async function commandThreadAsleep(pid) {
  const read = (file) => fs.readFile(file, 'utf8').catch(() => '');
  for (const task of await fs.readdir(`/proc/${pid}/task`)) {
    if ((await read(`/proc/${pid}/task/${task}/comm`)).trim() !== 'commands') continue;
    return SLEEP_CALLS.includes((await read(`/proc/${pid}/task/${task}/syscall`)).split(' ')[0]);
  }
  return false;
}

// Starts a second copy on `first`'s folder, which must end with 0 and nothing on standard
// error after asking `first` to show its window (minimized first: closing quits where no
// tray host runs). A start that opened the database here would fail: its file is a folder
// meanwhile. Answers the second copy.
async function secondStartShows(first, what) {
  assert.equal((await first.control('minimize')).minimized, true, what);
  const db = path.join(first.dataDir, 'quelmora.db');
  await fs.rename(db, `${db}.aside`);
  await fs.mkdir(db);
  let second;
  try {
    second = await launchApp({ dir: first.dir, connect: false });
    const { code } = await withTimeout(second.exited, 15000, `the second start ${what}`);
    assert.equal(code, 0, `${what}: ${second.stderr}`);
    assert.equal(second.stderr, '', what);
  } finally {
    await second?.dispose({ keepFolder: true });
    await fs.rmdir(db);
    await fs.rename(`${db}.aside`, db);
  }
  const state = await first.windowState();
  assert.equal(state.visible, true, what);
  assert.equal(state.minimized, false, `${what}: the running copy was asked to show its window`);
  return second;
}

describe('reliability', () => {
  // Two ways a command may wait: for a pipe (the core now refuses one at once) and for
  // the database's write lock held by another process (up to the core's busy timeout).
  it('keeps the window, the tray and the shell\'s own calls answering while a command waits', () =>
    withApp(async (app) => {
      const priorities = [{ id: 'r-1', text: '기다린 저장', done: false, sort_order: 0 }];
      const waiters = [
        ['attach_file on a pipe', async () => {
          const fifo = await makeFifo(path.join(app.dir, 'attach.fifo'));
          return { call: ['attach_file', { sourcePath: fifo }], release: (settled) => releaseFifo(fifo, settled) };
        }],
        ['import_ics on a pipe', async () => {
          const fifo = await makeFifo(path.join(app.dir, 'import.fifo'));
          return { call: ['import_ics', { path: fifo, date: '2031-01-01' }], release: (settled) => releaseFifo(fifo, settled) };
        }],
        ['save_priorities behind another process\'s write lock', async () => {
          const lock = await holdDatabaseWriteLock(app.dataDir);
          return {
            call: ['save_priorities', { date: '2031-01-01', priorities }],
            release: () => lock.release(),
            waits: true,
            expected: { ok: true, value: null },
          };
        }],
      ];
      for (const [what, arrange] of waiters) {
        const { call, release, waits, expected } = await arrange();
        let settled = false;
        const waiting = app.invoke(...call).finally(() => {
          settled = true;
        });
        // The command is under way once it waits for the lock (a pipe is refused at once).
        await waitFor(async () => settled || (await commandThreadAsleep(app.proc.pid)), { what: `${what} to wait` });
        // A waiting command can end only when released; the window and the shell must
        // answer before that, not queued behind it.
        const waited = !settled;
        if (waits) assert.ok(waited, `${what} ended before it was released`);
        const probes = Promise.all([app.windowState(), app.invoke('plugin:notification|is_permission_granted')]);
        probes.catch(() => {});  // awaited below, unless the order already failed the test
        const first = waited ? await Promise.race([probes.then(() => 'the shell'), waiting.then(() => 'the command')]) : 'the shell';
        assert.equal(first, 'the shell', `the window and the shell answered only after ${what} had ended`);
        const [state, shellCall] = await probes;
        assert.equal(state.visible, true);
        assert.deepEqual(shellCall, { ok: true, value: true });
        // The program's own commands take their turn behind the waiting one, in order.
        const next = app.invoke('get_priorities', { date: '2031-01-01' });
        await release(() => settled);
        const answer = await waiting;
        if (expected) assert.deepEqual(answer, expected, what);
        const read = await next;
        assert.deepEqual(read, { ok: true, value: expected ? priorities : [] }, what);
      }
    }));

  it('keeps a priority typed just before "종료" across the restart', async () => {
    const dir = await makeAppFolder();
    await withApp(
      async (first) => {
        await noteWhenTheSaveLeaves(first.page);
        await first.page.type('textarea[placeholder="우선순위 1"]', '종료 직전 입력');
        // Within the pause after typing: the page still holds the save.
        assert.equal(await first.quit(), 0);
        // What the test is about: "종료" came before the save left, and the quit sent it.
        assert.doesNotMatch(first.stderr, /e2e: save_priorities left before the quit began/, '"종료" came after the save had left');
        assert.match(first.stderr, /e2e: save_priorities left after the quit began/, 'the quit sent the save');
      },
      { dir, keepFolder: true },
    );
    await withApp(
      async (second) => {
        const text = await second.page.$eval('textarea[placeholder="우선순위 1"]', (t) => t.value);
        assert.equal(text, '종료 직전 입력');
      },
      { dir },
    );
  });

  // The edit fails while another process holds the database; what the user then does with
  // the notice must not lose it: "다시 시도" stores it at once, "닫기" leaves it for the quit.
  for (const [way, withNotice] of [
    ['"다시 시도"', async (app, release) => {
      // Pressed while the lock is still held, so the notice and its button are surely there;
      // the save it sends waits for the lock, which goes at once.
      await app.page.click('.error-notice-retry');
      await release();
      await app.page.waitForFunction(() => !document.querySelector('[role="alert"]'), { timeout: 15000 });
      const today = await app.page.evaluate(() => {
        const d = new Date();
        return `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, '0')}-${String(d.getDate()).padStart(2, '0')}`;
      });
      const stored = await app.readDatabase('get_priorities', { date: today });
      assert.equal(stored.value[0]?.text, '잠긴 동안 입력');
    }],
    ['"닫기"', async (app, release) => {
      await app.page.click('.error-notice-close');
      await app.page.waitForFunction(() => !document.querySelector('[role="alert"]'));
      await release();
    }],
  ]) {
    it(`keeps a priority whose save failed behind another process's lock, after ${way} on its notice, across quit and restart`, async () => {
      const dir = await makeAppFolder();
      await withApp(
        async (first) => {
          let lock = await holdDatabaseWriteLock(first.dataDir);
          const release = async () => {
            await lock?.release();
            lock = null;
          };
          try {
            await first.page.type('textarea[placeholder="우선순위 1"]', '잠긴 동안 입력');
            const notice = await first.page.waitForSelector('[role="alert"]', { timeout: 20000 });
            assert.match(await notice.evaluate((n) => n.textContent), /^저장하지 못했습니다: .*locked/);
            await withNotice(first, release);
          } finally {
            await release();
          }
          assert.equal(await first.quit(), 0);
        },
        { dir, keepFolder: true },
      );
      await withApp(
        async (second) => {
          const text = await second.page.$eval('textarea[placeholder="우선순위 1"]', (t) => t.value);
          assert.equal(text, '잠긴 동안 입력');
        },
        { dir },
      );
    });
  }

  it('a note added behind another process\'s lock stays typed in its dialog and is stored once, added again or by itself', () =>
    withApp(async (app) => {
      const { page } = app;
      const lock = await holdDatabaseWriteLock(app.dataDir);
      try {
        await page.$eval('[data-brain-dump-drop]', (panel) =>
          [...panel.querySelectorAll('button')].find((b) => b.textContent === '추가').click(),
        );
        await page.waitForSelector('.block-modal [data-item-title]');
        await page.type('.block-modal [data-item-title]', '잠긴 동안 쓴 메모');
        await page.type('.block-modal textarea', '설명 한 줄');
        await page.click('.block-modal .dialog-buttons .primary');
        const refusal = await page.waitForSelector('.block-modal [role="alert"]', { timeout: 20000 });
        assert.match(await refusal.evaluate((n) => n.textContent), /^저장하지 못했습니다: .*locked/);
        assert.equal(await page.$eval('.block-modal [data-item-title]', (t) => t.value), '잠긴 동안 쓴 메모');
        assert.equal(await page.$eval('.block-modal textarea', (t) => t.value), '설명 한 줄');
        // The dialog also sends its add again by itself, a moment after the failure: pressed
        // while that is on its way, or between two of them, the note is still added once.
        await page.click('.block-modal .dialog-buttons .primary');
      } finally {
        await lock.release();
      }
      await page.waitForFunction(() => !document.querySelector('.block-modal'), { timeout: 15000 });
      const notes = await expectOk(app.readDatabase('get_brain_dump_items'));
      assert.deepEqual(
        notes.map((n) => [n.text, n.description]),
        [['잠긴 동안 쓴 메모', '설명 한 줄']],
      );
    }));

  it('writes the page\'s console errors to standard error, one line each, and nothing else', () =>
    withApp(async (app) => {
      await app.page.evaluate(() => {
        console.log('an ordinary line');
        console.warn('a warning');
        console.error('Failed to save priorities:', '두 줄\n오류');
      });
      await waitFor(() => app.stderr.includes('quelmora page error: '), { what: 'the console error on stderr' });
      const lines = app.stderr.split('\n').filter((l) => l.startsWith('quelmora page error: '));
      assert.equal(lines.length, 1);
      assert.match(lines[0], /^quelmora page error: Failed to save priorities: 두 줄\\n오류 \(.*:\d+\)$/);
      assert.doesNotMatch(app.stderr, /ordinary line|a warning/);
    }));

  it('a second start on the same data shows the running window and ends with 0 without opening the database', () =>
    withApp(async (first) => {
      const second = await secondStartShows(first, 'with the lock file in place');
      assert.deepEqual(second.events, []);
      assert.deepEqual(await first.invoke('get_priorities', { date: '2031-01-01' }), { ok: true, value: [] });
    }));
  // The lock file is only a name in the data folder: removed, or replaced by another file
  // renamed over it, the folder stays taken by the running copy.
  it('a second start after the lock file was removed or replaced still shows the running window and ends', () =>
    withApp(async (first) => {
      const lock = path.join(first.dataDir, 'quelmora.lock');
      await fs.rm(lock);
      await secondStartShows(first, 'with the lock file removed');
      await fs.writeFile(`${lock}.other`, '');
      await fs.rename(`${lock}.other`, lock);
      await secondStartShows(first, 'with the lock file replaced by a file renamed over it');
      assert.deepEqual(await first.invoke('get_priorities', { date: '2031-01-01' }), { ok: true, value: [] });
    }));
});

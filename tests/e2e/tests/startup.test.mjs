// Start-up as a user meets it: the folder beside the program, the older database carried
// over once, local storage kept across runs, and the fatal start-up paths with the notice
// a user without a console reads.
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { once } from 'node:events';
import fs from 'node:fs/promises';
import net from 'node:net';
import path from 'node:path';
import { describe, it } from 'node:test';
import { promisify } from 'node:util';
import { invokeToolPath, launchApp, makeAppFolder, removeFolder, withTimeout } from '../harness.mjs';

const run = promisify(execFile);

describe('start-up', () => {
  it('carries an older database over from the per-user folder, and keeps local storage across runs', async () => {
    const dir = await makeAppFolder();
    const older = path.join(dir, 'xdg', 'data', 'com.quelmora.app');
    await fs.mkdir(older, { recursive: true });
    const priorities = [{ id: 'old-1', text: 'from before', done: false, sort_order: 0 }];
    const { stdout } = await run(invokeToolPath(), [
      older,
      'save_priorities',
      JSON.stringify({ date: '2030-01-02', priorities }),
    ]);
    assert.equal(stdout.trim(), 'ok null');
    for (const companion of ['quelmora.db-wal', 'quelmora.db-shm']) {
      await fs.rm(path.join(older, companion), { force: true });
    }

    const first = await launchApp({ dir });
    try {
      assert.deepEqual(await first.invoke('get_priorities', { date: '2030-01-02' }), { ok: true, value: priorities });
      await fs.access(path.join(older, 'quelmora.db'));
      await first.page.evaluate(() => localStorage.setItem('quelmora-e2e-kept', 'yes'));
      assert.equal(await first.quit(), 0);

      const second = await launchApp({ dir });
      try {
        assert.equal(await second.page.evaluate(() => localStorage.getItem('quelmora-e2e-kept')), 'yes');
        assert.equal(await second.quit(), 0);
      } finally {
        await second.dispose({ keepFolder: true });
      }
    } finally {
      await first.dispose();
    }
  });

  it('stops with exit code 101 and its message when data cannot be created', async () => {
    const dir = await makeAppFolder();
    await fs.writeFile(path.join(dir, 'app', 'data'), 'in the way');
    const app = await launchApp({ dir, connect: false });
    try {
      const { code } = await app.exited;
      assert.equal(code, 101);
      assert.match(app.stderr, /^failed to create data dir: Not a directory \(os error 20\)$/m);
    } finally {
      await app.dispose();
    }
  });
});

// The failure notice a start-up failure shows; the harness's control closes it once shown.
function failureNotice(app) {
  return app.events.find((e) => e.event === 'failure-notice');
}

const isRoot = process.getuid?.() === 0;

// Root writes anywhere: only an immutable file or folder is one it may not write.
async function setWritable(file, writable) {
  if (isRoot) {
    await run('chattr', [writable ? '-i' : '+i', file]);
  } else {
    const stat = await fs.stat(file);
    await fs.chmod(file, writable ? (stat.isDirectory() ? 0o755 : 0o644) : stat.isDirectory() ? 0o555 : 0o444);
  }
}

async function startThatFails(dir) {
  const app = await launchApp({ dir, connect: false });
  const { code } = await withTimeout(app.exited, 60000, 'the failing start');
  return { app, code };
}

describe('start-up failures', () => {
  it('ends with its reason when the lock file is a folder, a socket or a link into a missing folder', async () => {
    const kinds = [
      ['a folder', (lock) => fs.mkdir(lock), 'Is a directory'],
      [
        'a socket',
        async (lock) => {
          const server = net.createServer();
          server.listen(lock);
          await once(server, 'listening');
          return () => new Promise((resolve) => server.close(resolve));
        },
        'No such device or address',
      ],
      ['a link into a missing folder', (lock) => fs.symlink(path.join(path.dirname(lock), 'gone', 'x'), lock), 'No such file or directory'],
    ];
    for (const [kind, make, reason] of kinds) {
      const dir = await makeAppFolder();
      const data = path.join(dir, 'app', 'data');
      await fs.mkdir(data);
      const lock = path.join(data, 'quelmora.lock');
      const cleanUp = await make(lock);
      const { app, code } = await startThatFails(dir);
      try {
        assert.equal(code, 101, `${kind}: ${app.stderr}`);
        assert.match(app.stderr, new RegExp(`^cannot lock ${lock.replace(/[.*+?^${}()|[\]\\]/g, '\\$&')}: ${reason} \\(os error \\d+\\); without the lock another copy could run on the same database, so this one ends$`, 'm'), kind);
        const notice = failureNotice(app);
        assert.ok(notice, `${kind}: no notice was shown`);
        assert.equal(notice.visible, true);
        assert.equal(notice.title, 'Quelmora');
        assert.ok(notice.text.startsWith('데이터 폴더의 잠금 파일(data/quelmora.lock)을 잠글 수 없습니다.'), notice.text);
        assert.ok(notice.text.endsWith(`${reason}`) || notice.text.includes(`: ${reason} (os error`), notice.text);
        await assert.rejects(fs.access(path.join(data, 'quelmora.db')), 'the database was not opened');
      } finally {
        if (typeof cleanUp === 'function') await cleanUp();
        await app.dispose();
      }
    }
  });

  it('keeps a second copy out with a lock file the user may only read', async () => {
    const dir = await makeAppFolder();
    const data = path.join(dir, 'app', 'data');
    await fs.mkdir(data);
    const lock = path.join(data, 'quelmora.lock');
    await fs.writeFile(lock, '');
    await setWritable(lock, false);
    let first;
    let second;
    try {
      first = await launchApp({ dir });
      await first.waitForInterface();
      second = await launchApp({ dir, connect: false });
      const { code } = await withTimeout(second.exited, 30000, 'the second start');
      assert.equal(code, 0, `the second start ran beside the first: ${second.stderr}`);
      assert.equal(await first.quit(), 0);
    } finally {
      await second?.dispose({ keepFolder: true });
      await first?.dispose({ keepFolder: true });
      await setWritable(lock, true);
      await removeFolder(dir);
    }
  });

  it('shows the reason in Korean for a file that is no database, a read-only data folder and a holder that does not answer', async () => {
    const cases = [
      {
        what: 'a quelmora.db that is not a database',
        async prepare(dir) {
          await fs.mkdir(path.join(dir, 'app', 'data', 'attachments'), { recursive: true });
          await fs.writeFile(path.join(dir, 'app', 'data', 'quelmora.db'), 'a shopping list, not a database\n'.repeat(64));
        },
        stderr: /^failed to initialize database: file is not a database$/m,
        korean: 'data/quelmora.db 파일이 Quelmora의 데이터베이스가 아니거나 손상되어 열 수 없습니다.',
      },
      {
        what: 'a read-only data folder',
        async prepare(dir) {
          await fs.mkdir(path.join(dir, 'app', 'data', 'attachments'), { recursive: true });
          await setWritable(path.join(dir, 'app', 'data'), false);
          return () => setWritable(path.join(dir, 'app', 'data'), true);
        },
        stderr: /^cannot lock .*quelmora\.lock: (Operation not permitted|Permission denied) /m,
        korean: '데이터 폴더(data)나 그 안의 파일에 쓸 수 없어 Quelmora를 시작할 수 없습니다.',
      },
      {
        what: 'a holder that does not answer',
        async prepare(dir) {
          const holder = await launchApp({ dir });
          await holder.waitForInterface();
          await holder.disconnect();
          process.kill(holder.proc.pid, 'SIGSTOP');
          return async () => {
            process.kill(holder.proc.pid, 'SIGCONT');
            await holder.quit();
            await holder.dispose({ keepFolder: true });
          };
        },
        stderr: /^another copy of Quelmora is using .* but does not answer; this one ends without opening the database$/m,
        korean: '같은 데이터 폴더를 쓰는 다른 Quelmora가 실행 중이지만 응답하지 않습니다.',
      },
    ];
    for (const c of cases) {
      const dir = await makeAppFolder();
      const cleanUp = await c.prepare(dir);
      let app;
      try {
        const started = Date.now();
        const failed = await startThatFails(dir);
        app = failed.app;
        console.log(`${c.what}: ended after ${Date.now() - started} ms`);
        assert.equal(failed.code, 101, `${c.what}: ${app.stderr}`);
        assert.match(app.stderr, c.stderr, c.what);
        const notice = failureNotice(app);
        assert.ok(notice, `${c.what}: no notice was shown`);
        assert.ok(notice.text.startsWith(c.korean), notice.text);
        const english = app.stderr.split('\n').find((line) => c.stderr.test(line));
        assert.ok(notice.text.endsWith(`\n\n${english}`), `${c.what}: the English message follows: ${notice.text}`);
      } finally {
        if (typeof cleanUp === 'function') await cleanUp();
        await app?.dispose({ keepFolder: true });
        await removeFolder(dir);
      }
    }
  });
});

// Start-up as a user meets it: the folder beside the program, the older database carried
// over once, local storage kept across runs, and the fatal start-up path.
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import fs from 'node:fs/promises';
import path from 'node:path';
import { describe, it } from 'node:test';
import { promisify } from 'node:util';
import { invokeToolPath, launchApp, makeAppFolder } from '../harness.mjs';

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

// The database and its WAL companions made immutable (chattr +i) while the program runs:
// a typed priority shows the failed-save notice naming the file, the program stays up,
// and once the files can be written again the save goes through.
//
// Setting the flag needs root and a file system that has it; elsewhere the test skips.
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import path from 'node:path';
import { describe, it } from 'node:test';
import { promisify } from 'node:util';
import { waitFor, withApp } from '../harness.mjs';

const run = promisify(execFile);

async function chattr(change, files) {
  try {
    await run('chattr', [change, ...files]);
    return true;
  } catch {
    return false;
  }
}

describe('data files made immutable while the program runs', () => {
  it('answers a typed priority with the failed-save notice and stores it once they can be written', async (t) => {
    let skipped = '';
    await withApp(async (app) => {
      const db = path.join(app.dataDir, 'quelmora.db');
      const files = [db, `${db}-wal`, `${db}-shm`];
      const invoke = path.join(app.dir, 'tools', 'quelmora-invoke');
      const today = await app.page.evaluate(() => {
        const d = new Date();
        return `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, '0')}-${String(d.getDate()).padStart(2, '0')}`;
      });
      const stored = (text) =>
        waitFor(
          async () => {
            const { stdout } = await run(invoke, [app.dataDir, 'get_priorities', JSON.stringify({ date: today })]);
            return stdout.includes(text);
          },
          { what: `"${text}" to be stored` },
        );
      const field = 'textarea[placeholder="우선순위 1"]';
      await app.page.type(field, '먼저');
      await stored('먼저');
      if (!(await chattr('+i', files))) {
        skipped = 'chattr +i is not possible here (it needs root and a file system with the flag)';
        return;
      }
      try {
        await app.page.type(field, ' 굳은 파일');
        const notice = await app.page.waitForSelector('[role="alert"]', { timeout: 15000 });
        const text = await notice.evaluate((n) => n.querySelector('.error-notice-text').textContent);
        assert.ok(text.includes(`데이터 파일에 쓸 수 없습니다: ${db}-shm`), text);
        assert.ok(app.running, 'the program is still running');
        // The notice's button sends it again, and it fails again while the files stay
        // immutable: the notice stays, naming the same file.
        const failures = () => app.stderr.split('Failed to save priorities:').length;
        const before = failures();
        await app.page.click('.error-notice-retry');
        await waitFor(() => failures() > before, { what: 'the save sent again by "다시 시도"' });
        assert.ok((await app.page.$eval('.error-notice-text', (n) => n.textContent)).includes(`${db}-shm`));
      } finally {
        await chattr('-i', files);
      }
      // Then it goes again by itself.
      await stored('먼저 굳은 파일');
      assert.ok(app.running, 'the program is still running');
    });
    if (skipped) t.skip(skipped);
  });
});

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
import { launchApp, makeAppFolder, removeFolder, waitFor, withApp } from '../harness.mjs';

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

describe('a database that cannot be written when the program starts', () => {
  it('is told at start over the usable window, shows its data, and stores the edits held meanwhile once the flag is gone', async (t) => {
    const dir = await makeAppFolder();
    const data = path.join(dir, 'app', 'data');
    const db = path.join(data, 'quelmora.db');
    const invoke = path.join(dir, 'tools', 'quelmora-invoke');
    const d = new Date();
    const today = `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, '0')}-${String(d.getDate()).padStart(2, '0')}`;
    await run(invoke, [data, 'save_priorities', JSON.stringify({ date: today, priorities: [{ id: 'p1', text: '처음', done: false }] })]);
    if (!(await chattr('+i', [db]))) {
      await removeFolder(dir);
      t.skip('chattr +i is not possible here (it needs root and a file system with the flag)');
      return;
    }
    let app;
    let flagged = true;
    try {
      app = await launchApp({ dir });
      await app.waitForInterface();
      const notice = await waitFor(() => app.events.find((e) => e.event === 'read-only-notice'), { what: 'the warning at start' });
      assert.equal(
        notice.text,
        '데이터 파일에 쓸 수 없어 바꾼 내용을 저장할 수 없습니다. 파일의 쓰기 권한을 확인하세요. 쓸 수 있게 되면 ' +
          `저장하지 못한 내용을 다시 저장합니다.\n\n데이터 파일에 쓸 수 없습니다: ${db}`,
      );
      assert.equal(notice.visible, true);
      assert.equal(notice.modal, false, 'the window stays usable');

      const field = 'textarea[placeholder="우선순위 1"]';
      await app.page.waitForFunction((f) => document.querySelector(f)?.value === '처음', { timeout: 20000 }, field);
      await app.page.focus(field);
      await app.page.keyboard.press('End');
      await app.page.keyboard.type(' 더');
      const alert = await app.page.waitForSelector('[role="alert"]', { timeout: 15000 });
      const text = await alert.evaluate((n) => n.querySelector('.error-notice-text').textContent);
      assert.ok(text.includes('데이터 파일에 쓸 수 없습니다'), text);

      await chattr('-i', [db]);
      flagged = false;
      // Sent again by itself (after at most 30 s): the program needs no restart.
      await waitFor(
        async () => {
          const { stdout } = await run(invoke, [data, 'get_priorities', JSON.stringify({ date: today })]);
          return stdout.includes('처음 더');
        },
        { timeout: 90000, what: 'the held edit to be stored' },
      );
      assert.equal(await app.quit(), 0, app.stderr);
    } finally {
      if (flagged) await chattr('-i', [db]);
      await app?.dispose({ keepFolder: true });
      await removeFolder(dir);
    }
  });
});


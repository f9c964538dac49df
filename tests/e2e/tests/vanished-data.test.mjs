// The data folder taken away under the running program: a save fails with a notice that
// says why, instead of answering ok into a file that nothing will find again.
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import fs from 'node:fs/promises';
import path from 'node:path';
import { describe, it } from 'node:test';
import { promisify } from 'node:util';
import { withApp } from '../harness.mjs';

const run = promisify(execFile);

describe('a data folder moved away while the program runs', () => {
  it('makes a typed priority show the failed-save notice and stores it nowhere', () =>
    withApp(async (app) => {
      const moved = path.join(app.dir, 'moved-data');
      await fs.rename(app.dataDir, moved);
      try {
        await app.page.type('textarea[placeholder="우선순위 1"]', '사라진 폴더');
        const notice = await app.page.waitForSelector('[role="alert"]', { timeout: 15000 });
        const text = await notice.evaluate((n) => n.querySelector('.error-notice-text').textContent);
        assert.match(text, /^저장하지 못했습니다: 데이터 파일을 찾을 수 없습니다: \/.*\/data\/quelmora\.db$/);
        // The file the program still holds open did not take the save either.
        const { stdout } = await run(path.join(app.dir, 'tools', 'quelmora-invoke'), [moved, 'get_dates_with_data', '{}']);
        assert.equal(stdout.trim(), 'ok []');
      } finally {
        await fs.rename(moved, app.dataDir);
      }
    }));
});

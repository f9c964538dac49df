// Where the page's local storage lives: under the XDG state home, never in the per-user
// data folder of the identifier (start-up only looks there for an older database), and
// storage an earlier version left in that folder is carried over once.
import assert from 'node:assert/strict';
import fs from 'node:fs/promises';
import path from 'node:path';
import { describe, it } from 'node:test';
import { makeAppFolder, startApp } from '../harness.mjs';

const exists = (p) => fs.access(p).then(() => true, () => false);

describe('the page\'s local storage', () => {
  it('lives under the state home and carries over from the former place once', async () => {
    const dir = await makeAppFolder();
    const current = path.join(dir, 'xdg', 'state', 'com.quelmora.app', 'webview');
    const formerFolder = path.join(dir, 'xdg', 'data', 'com.quelmora.app');

    const first = await startApp({ dir });
    try {
      await first.page.evaluate(() => localStorage.setItem('quelmora-e2e-kept', 'yes'));
      assert.equal(await first.quit(), 0);
      assert.equal(await exists(current), true);
      assert.equal(await exists(formerFolder), false, 'the identifier folder is not created');

      // As an earlier version left it.
      await fs.mkdir(formerFolder, { recursive: true });
      await fs.rename(current, path.join(formerFolder, 'webview'));

      const second = await startApp({ dir });
      try {
        assert.equal(await second.page.evaluate(() => localStorage.getItem('quelmora-e2e-kept')), 'yes');
        assert.equal(await exists(formerFolder), false, 'moved, and the emptied folder removed');
        assert.equal(await second.quit(), 0);
      } finally {
        await second.dispose({ keepFolder: true });
      }
    } finally {
      await first.dispose();
    }
  });
});

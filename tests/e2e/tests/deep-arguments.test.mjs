// Arguments nested far deeper than any command takes, sent on the page's channel as a
// script could send them: the call is refused with its reason and the window stays.
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { withApp } from '../harness.mjs';
import { sendRaw } from '../rawChannel.mjs';

describe('deeply nested arguments on the page\'s channel', () => {
  it('are refused with their reason, the window answers on, and 512 levels are still taken', () =>
    withApp(async (app) => {
      const deep = `{"date":"2031-01-01","priorities":${'['.repeat(60000)}${']'.repeat(60000)}}`;
      assert.deepEqual(await sendRaw(app.page, 'save_priorities', deep), {
        ok: false,
        text: 'the arguments are nested more than 512 levels deep',
      });
      // The argument object, the block and 510 arrays under a key the reader ignores.
      const deepest = `{"date":"2031-01-01","block":{"id":"d","startSlot":1,"endSlot":2,"title":"깊이",`
        + `"category":"work","isNew":${'['.repeat(510)}${']'.repeat(510)}}}`;
      assert.deepEqual(await sendRaw(app.page, 'save_time_block', deepest), { ok: true, text: 'null' });
      assert.deepEqual(await app.invoke('get_time_blocks', { date: '2031-01-01' }), {
        ok: true,
        value: [{ id: 'd', startSlot: 1, endSlot: 2, title: '깊이', category: 'work' }],
      });
      assert.equal((await app.windowState()).visible, true);
    }));
});

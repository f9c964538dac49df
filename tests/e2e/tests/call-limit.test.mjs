// A call far larger than any the program takes, sent as the page's client sends it and
// straight on the channel's transport as a script could: it is refused with its reason
// before it is parsed or stored, and the window answers the next call.
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { expectOk, withApp } from '../harness.mjs';
import { sendRaw } from '../rawChannel.mjs';

const TOO_LARGE = '보내는 내용이 너무 큽니다: 한 번에 800만 자까지 보낼 수 있습니다';
const HUGE = 200_000_000;

describe('a call larger than the program takes', () => {
  it('is refused by the page\'s client and by the shell, stores nothing, and the window answers on', () =>
    withApp(async (app) => {
      const notes = async () => (await expectOk(app.invoke('get_brain_dump_items'))).length;
      const before = await notes();

      // Through window.quelmora.invoke: the page's client refuses it before sending.
      const client = await app.page.evaluate(async (chars) => {
        try {
          await window.quelmora.invoke('add_brain_dump_item', { text: 'x'.repeat(chars) });
          return 'stored';
        } catch (error) {
          return error;
        }
      }, HUGE);
      assert.equal(client, TOO_LARGE);
      assert.deepEqual(await app.invoke('get_priorities', { date: '2031-01-01' }), { ok: true, value: [] });

      // On the transport a script can reach: refused before it leaves the page.
      assert.deepEqual(await sendRaw(app.page, 'add_brain_dump_item', { textChars: HUGE }), { thrown: `RangeError: ${TOO_LARGE}` });
      assert.deepEqual(await app.invoke('get_priorities', { date: '2031-01-01' }), { ok: true, value: [] });

      // One unit over the limit, small enough to travel: the shell refuses it unparsed.
      const name = 'add_brain_dump_item';
      assert.deepEqual(await sendRaw(app.page, name, { textChars: 8_000_001 - name.length }), { ok: false, text: TOO_LARGE });
      assert.deepEqual(await app.invoke('get_priorities', { date: '2031-01-01' }), { ok: true, value: [] });

      assert.equal(await notes(), before, 'nothing was stored');
      assert.equal((await app.windowState()).visible, true);
    }));
});

// The boards keep nothing of finished work: notes and cards added through their dialogs,
// undone, redone and undone again, many times over, leave as many DOM nodes and event
// listeners alive after a forced collection as one time left, while the history holds
// its entries. The driver lets go of every element it looks at, so what stays alive is
// what the page itself holds.
import { after, before, describe, test } from 'node:test';
import { startApp } from '../harness.mjs';
import { assertNoGrowth, cardCycle, noteCycle } from '../workCycles.mjs';

describe('the boards\' memory over repeated work in the real window', () => {
  let app;
  let cdp;

  before(async () => {
    app = await startApp();
    cdp = await app.page.createCDPSession();
  });

  after(async () => {
    await cdp?.detach().catch(() => {});
    await app?.dispose();
  });

  test('a note added, undone, redone and undone 20 times leaves nodes and listeners where once left them', async () => {
    await assertNoGrowth(app, cdp, noteCycle, 20);
  });

  test('a card added, undone, redone and undone 20 times leaves nodes and listeners where once left them', async () => {
    await assertNoGrowth(app, cdp, cardCycle, 20);
  });
});

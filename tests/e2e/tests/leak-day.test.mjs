// The time-block editor keeps nothing of itself once closed: opened on a new block,
// saved and the save undone, many times over, it leaves as many DOM nodes and event
// listeners alive after a forced collection as one time left. A tray program's window
// lives for weeks. The driver lets go of every element it looks at, so what stays alive
// is what the page itself holds.
import { after, before, describe, test } from 'node:test';
import { startApp } from '../harness.mjs';
import { assertNoGrowth, blockEditorCycle } from '../workCycles.mjs';

describe('the time box\'s memory over repeated work in the real window', () => {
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

  test('the block editor opened on a new block, saved and undone 40 times leaves nodes and listeners where once left them', async () => {
    await assertNoGrowth(app, cdp, blockEditorCycle, 40);
  });
});

// Dragging keeps nothing of finished drags: a card dragged to another column and back,
// and a note dragged onto a column and back onto the brain dump, many times over, leave
// as many DOM nodes and event listeners alive after a forced collection as one time left
// (the floating copy, the drop targets' measurements and the history's entries included).
// The driver lets go of every element it looks at, so what stays alive is what the page
// itself holds.
import { after, before, describe, test } from 'node:test';
import { startApp } from '../harness.mjs';
import { assertNoGrowth, moveCycle, seedBoards } from '../workCycles.mjs';

describe('the boards\' memory over repeated drags in the real window', () => {
  let app;
  let cdp;

  before(async () => {
    app = await startApp();
    await seedBoards(app);
    cdp = await app.page.createCDPSession();
  });

  after(async () => {
    await cdp?.detach().catch(() => {});
    await app?.dispose();
  });

  test('a card and a note dragged away and back 10 times leave nodes and listeners where once left them', async () => {
    await assertNoGrowth(app, cdp, moveCycle, 10);
  });
});

// The dimmed surround of the dialogs and the palette: blurred where Chromium draws on a
// GPU, a plain dim where it draws in software (there a backdrop blur is recomposited
// over the whole window at every frame). Each case is a start of the real program in
// the way that puts Chromium on that path.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { withApp } from '../harness.mjs';

const PALETTE_INPUT = 'input[placeholder="명령 검색..."]';

// What the surround of the palette is drawn with, and what the shell told the document.
async function surroundOfPalette(page) {
  await page.keyboard.down('Control');
  await page.keyboard.press('k');
  await page.keyboard.up('Control');
  await page.waitForSelector(PALETTE_INPUT);
  return page.evaluate(() => {
    const overlay = document.querySelector('.block-overlay');
    const style = getComputedStyle(overlay);
    return {
      drawing: document.documentElement.getAttribute('data-drawing'),
      backdropFilter: style.backdropFilter,
      background: style.backgroundColor,
    };
  });
}

const DIM = 'rgba(0, 0, 0, 0.3)';

describe('the surround of dialogs in the real window', () => {
  const cases = [
    // Under the test display there is no GPU device: the shell picks the software scene
    // graph, and Qt WebEngine then draws without the GPU, flags or none.
    ['the software scene graph', { QTWEBENGINE_CHROMIUM_FLAGS: '' }, { drawing: 'software', backdropFilter: 'none' }],
    // The scene graph chosen by the user keeps OpenGL; Chromium draws on it (Mesa's GL here).
    ['OpenGL chosen by the user', { QT_QUICK_BACKEND: 'rhi', QTWEBENGINE_CHROMIUM_FLAGS: '' }, { drawing: null, backdropFilter: 'blur(4px)' }],
    // The same with Chromium's GPU switched off by its own flag.
    ['OpenGL chosen, Chromium told --disable-gpu', { QT_QUICK_BACKEND: 'rhi', QTWEBENGINE_CHROMIUM_FLAGS: '--disable-gpu' }, { drawing: 'software', backdropFilter: 'none' }],
  ];
  for (const [name, env, expected] of cases) {
    test(`${name}: ${expected.backdropFilter === 'none' ? 'a plain dim' : 'the blur'}`, async () => {
      await withApp(
        async (app) => {
          const surround = await surroundOfPalette(app.page);
          assert.deepEqual(surround, { ...expected, background: DIM });
          // A reload creates the document anew; the mark comes with it.
          await app.page.reload();
          await app.waitForInterface();
          assert.equal(await app.page.evaluate(() => document.documentElement.getAttribute('data-drawing')), expected.drawing);
        },
        { env },
      );
    });
  }
});

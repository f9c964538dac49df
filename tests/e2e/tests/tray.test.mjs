// The tray icon clicked for real: the tests' own tray host docks it on the test display,
// xdotool presses the mouse on it. Without a tray, closing the window quits.
import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { noteWhenTheSaveLeaves, startApp, startTrayHost, waitFor, xdotool } from '../harness.mjs';

const LEFT = 1;
const MIDDLE = 2;
const RIGHT = 3;

describe('the tray icon on a tray', () => {
  let tray;
  let app;
  let icon;

  before(async () => {
    tray = await startTrayHost();
    app = await startApp();
    // Docked, mapped and in its place: a click sent earlier may land beside it.
    icon = await tray.icon(app.proc.pid);
    await app.page.evaluate(() => {
      window.e2eMarker = 'still here';
    });
  });

  after(async () => {
    await app?.dispose();
    await tray?.stop();
  });

  // Presses the icon for real and waits until the shell has sorted the presses (the menu
  // waits out the double-click interval); the window's state is final from then on.
  const press = async (button, times) => {
    const sorted = app.nextEvent((e) => e.event === 'tray-sorted', 30000);
    await xdotool('mousemove', icon.x + icon.width / 2, icon.y + icon.height / 2);
    await xdotool('click', '--repeat', times, '--delay', 80, button);
    const { kind, button: sortedButton } = await sorted;
    return { kind, button: sortedButton, ...(await app.windowState()) };
  };

  const closeMenu = async () => {
    await xdotool('key', 'Escape');
    await waitFor(async () => !(await app.windowState()).trayMenu, { what: 'the menu to close' });
  };

  for (const [name, button] of [['left', LEFT], ['right', RIGHT], ['middle', MIDDLE]]) {
    it(`shows the hidden window on a ${name} double-click, with the page as it was and no menu`, async () => {
      assert.equal((await app.closeWindow()).visible, false, 'with a tray, closing only hides');
      const state = await press(button, 2);
      assert.deepEqual([state.kind, state.button], ['double-click', name]);
      assert.equal(state.visible, true);
      assert.equal(state.trayMenu, false, 'the menu did not take the second press');
      assert.equal(await app.page.evaluate(() => window.e2eMarker), 'still here', 'no reload');
      assert.equal(app.running, true);
    });
  }

  for (const [name, button] of [['left', LEFT], ['right', RIGHT]]) {
    it(`opens the menu on a single ${name} press and leaves the window hidden`, async () => {
      await app.closeWindow();
      const state = await press(button, 1);
      assert.deepEqual([state.kind, state.button], ['click', name]);
      assert.equal(state.trayMenu, true);
      assert.equal(state.visible, false);
      await closeMenu();
    });
  }

  it('opens nothing on a single middle press', async () => {
    await app.closeWindow();
    const state = await press(MIDDLE, 1);
    assert.deepEqual([state.kind, state.button], ['click', 'middle']);
    assert.equal(state.trayMenu, false);
    assert.equal(state.visible, false);
  });
});

describe('a desktop without a tray', () => {
  it('quits with exit code 0 when the window is closed, keeping an edit made just before', async () => {
    const app = await startApp();
    try {
      await noteWhenTheSaveLeaves(app.page);
      await app.page.type('textarea[placeholder="우선순위 1"]', '닫기 직전 입력');
      // Within the pause after typing: the page still holds the save.
      app.proc.stdin.write('close\n');
      const { code } = await app.exited;
      assert.equal(code, 0);
      assert.equal(app.stderr.includes('failed'), false);
      // What the test is about: the close came before the save left, and the quit sent it.
      assert.doesNotMatch(app.stderr, /e2e: save_priorities left before the quit began/, 'the close came after the save had left');
      assert.match(app.stderr, /e2e: save_priorities left after the quit began/, 'the quit sent the save');
    } finally {
      await app.dispose({ keepFolder: true });
    }
    const again = await startApp({ dir: app.dir });
    try {
      const text = await again.page.$eval('textarea[placeholder="우선순위 1"]', (t) => t.value);
      assert.equal(text, '닫기 직전 입력');
      assert.equal(await again.quit(), 0);
    } finally {
      await again.dispose();
    }
  });
});

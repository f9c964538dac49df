// A failed save's notice in the real window while the user types in a priority: it comes
// over the page without moving anything, so the field being typed in stays under the
// caret and the pointer, and it covers neither that field, nor the other priorities, nor
// the header's date and badges.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { holdDatabaseWriteLock, startApp } from '../harness.mjs';

const FIELD = 'textarea[placeholder="우선순위 1"]';

// Where the priority field, the planner and the panels lie, and what the notice covers.
function figures(page) {
  return page.evaluate((field) => {
    const box = (e) => e.getBoundingClientRect();
    const meet = (a, b) => a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
    const header = document.querySelector('.app-header');
    const watched = [
      ['the date', header.querySelector('span')],
      ...[...header.querySelectorAll('.badge')].map((b) => [b.textContent, b]),
      ...[...document.querySelectorAll('.priority-row')].map((r, i) => [`priority row ${i + 1}`, r]),
    ];
    const notices = document.querySelector('.error-notices');
    const at = box(document.querySelector(field));
    return {
      field: [Math.round(at.left), Math.round(at.top)],
      grid: Math.round(box(document.querySelector('.planner-grid')).top),
      focused: document.activeElement === document.querySelector(field),
      covered: notices ? watched.filter(([, e]) => meet(box(notices), box(e))).map(([name]) => name) : [],
      notice: notices?.querySelector('.error-notice-text')?.textContent ?? null,
    };
  }, FIELD);
}

describe('a failed save\'s notice while a priority is typed', () => {
  let app;
  let page;

  before(async () => {
    app = await startApp();
    page = app.page;
  });

  after(async () => {
    await app?.dispose();
  });

  for (const [width, height] of [
    [1200, 800],
    [900, 600],
  ]) {
    test(`${width} × ${height}: the priority field stays where it is, in focus and uncovered`, async () => {
      await page.setViewport({ width, height });
      await page.waitForFunction((w, h) => innerWidth === w && innerHeight === h, {}, width, height);
      // A notice left by an earlier case goes once its held rows are stored.
      await page.waitForFunction(() => !document.querySelector('.error-notice'), { timeout: 60000 });
      await page.click(FIELD);
      const beforeNotice = await figures(page);
      assert.equal(beforeNotice.notice, null);

      const lock = await holdDatabaseWriteLock(app.dataDir);
      try {
        await page.keyboard.type(` 잠김 ${width}`);
        await page.waitForSelector('.error-notice', { timeout: 60000 });
        const withNotice = await figures(page);
        await app.screenshot(`notice-over-priorities-${width}x${height}`);
        assert.match(withNotice.notice, /^저장하지 못했습니다: 다른 프로그램이 데이터 파일을 사용하고 있습니다/);
        assert.deepEqual(withNotice.field, beforeNotice.field, 'the priority field moved as the notice came');
        assert.equal(withNotice.grid, beforeNotice.grid, 'the planner moved as the notice came');
        assert.equal(withNotice.focused, true, 'the priority field lost the focus');
        assert.deepEqual(withNotice.covered, [], 'what the notice covers');
      } finally {
        await lock.release();
      }
      // The held rows go again by themselves and the notice goes: nothing moves then either.
      await page.waitForFunction(() => !document.querySelector('.error-notice'), { timeout: 60000 });
      assert.deepEqual((await figures(page)).field, beforeNotice.field, 'the priority field moved as the notice went');
    });
  }
});

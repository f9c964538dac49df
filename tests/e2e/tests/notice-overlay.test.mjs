// A failed save's notice in the real window while the user types in a priority: it comes
// without moving anything, so the field being typed in stays under the caret and the
// pointer, and it covers neither that field, nor the other priorities, nor the header's
// date and badges. With three changes held behind another program's lock, the notices
// name each of them and cover no control, no column's header and no card, an open card
// dialog's included, at the usual size and at the smallest.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { expectOk, holdDatabaseWriteLock, startApp } from '../harness.mjs';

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

// What lies under the notices where they are drawn: every point of their band, 6 px apart,
// is looked through (what a list or a dialog clips away is not there to be covered).
function coveredByNotices(page) {
  return page.evaluate(() => {
    const WATCHED = [
      'button',
      'input',
      'textarea',
      'select',
      'a[href]',
      'label',
      '[role="checkbox"]',
      '[tabindex]:not([tabindex="-1"])',
      '.kanban-item',
      '.kanban-col > :first-child',
      '.section-title',
      '.dialog-heading',
      '.app-header',
      '.time-block',
    ].join(', ');
    const band = document.querySelector('.error-notices');
    const r = band.getBoundingClientRect();
    const covered = new Set();
    for (let y = r.top + 1; y < r.bottom; y += 6) {
      for (let x = r.left + 1; x < r.right; x += 6) {
        for (const e of document.elementsFromPoint(x, y)) {
          if (band.contains(e)) continue;
          const watched = e.closest(WATCHED);
          if (watched) covered.add(`${watched.tagName.toLowerCase()}.${watched.className} "${watched.textContent.trim().slice(0, 30)}"`);
        }
      }
    }
    return {
      rect: [r.left, r.top, r.right, r.bottom].map(Math.round),
      covered: [...covered],
      names: [...band.querySelectorAll('.error-notice-held li')].map((li) => li.textContent),
      texts: [...band.querySelectorAll('.error-notice-text')].map((t) => t.textContent),
    };
  });
}

// Where READY's card with this text is drawn, scrolled into its list's view.
function cardCentre(page, text) {
  return page.evaluate((wanted) => {
    const card = [...document.querySelectorAll('.kanban-col[data-column="ready"] .kanban-item')].find((c) => c.textContent.includes(wanted));
    card.scrollIntoView({ block: 'nearest' });
    const r = card.getBoundingClientRect();
    return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
  }, text);
}

describe('three changes held behind another program\'s lock', () => {
  let app;
  let page;

  before(async () => {
    app = await startApp();
    page = app.page;
    await expectOk(app.invoke('add_kanban_item', { text: '고칠 카드', column: 'ready', description: '' }));
    await expectOk(app.invoke('add_kanban_item', { text: '열어 볼 카드', column: 'ready', description: '' }));
    await expectOk(app.invoke('add_brain_dump_item', { text: '옮길 메모', description: '' }));
    await page.reload();
    await app.waitForInterface();
    await page.waitForSelector('.kanban-col[data-column="ready"] .kanban-item');
  });

  after(async () => {
    await app?.dispose();
  });

  test('the notices name each held change and cover nothing, with and without a card dialog, at 1200 × 800 and 900 × 600', async (t) => {
    await page.setViewport({ width: 1200, height: 800 });
    const today = await page.evaluate(() => {
      const d = new Date();
      return `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, '0')}-${String(d.getDate()).padStart(2, '0')}`;
    });
    const lock = await holdDatabaseWriteLock(app.dataDir);
    try {
      // A priority typed, a card's title changed in its dialog, a note sent to the board.
      await page.type(FIELD, '잠긴 우선순위');
      let at = await cardCentre(page, '고칠 카드');
      await page.mouse.click(at.x, at.y);
      await page.waitForSelector('.block-modal [data-item-title]');
      await page.$eval('.block-modal [data-item-title]', (field) => field.select());
      await page.type('.block-modal [data-item-title]', '잠긴 동안 고친 카드');
      await page.$eval('.block-modal .dialog-buttons', (buttons) => [...buttons.querySelectorAll('button')].find((b) => b.textContent.trim() === '저장').click());
      await page.waitForFunction(() => !document.querySelector('.block-overlay'), { timeout: 60000 });
      const note = await page.waitForFunction(() =>
        [...document.querySelectorAll('[data-brain-dump-id] div[style*="cursor: pointer"]')].find((d) => d.textContent.trim() === '옮길 메모'),
      );
      await note.click({ button: 'right' });
      const entry = await page.waitForFunction(() => [...document.querySelectorAll('button')].find((b) => b.textContent === '칸반으로 이동'));
      await entry.click();

      const held = [`${today}의 우선순위`, '카드 "잠긴 동안 고친 카드" 수정', '메모 "옮길 메모" 칸반으로 이동'];
      // Each has waited out the lock once and failed: one notice for each kind of change.
      await page.waitForFunction(() => document.querySelectorAll('.error-notice').length === 3, { timeout: 60000 });

      for (const [width, height] of [
        [1200, 800],
        [900, 600],
      ]) {
        await page.setViewport({ width, height });
        await page.waitForFunction((w, h) => innerWidth === w && innerHeight === h, {}, width, height);
        // The page has drawn at the new size, the band measured again.
        await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
        const plain = await coveredByNotices(page);
        t.diagnostic(`${width} × ${height}: the notices lie at ${plain.rect}`);
        await app.screenshot(`notices-three-held-${width}x${height}`);
        assert.deepEqual(plain.covered, [], `${width} × ${height}: what the notices cover`);
        for (const name of held) assert.ok(plain.names.includes(name), `${width} × ${height}: "${name}" is not named in ${plain.names}`);
        for (const text of plain.texts) assert.match(text, /^저장하지 못했습니다: 다른 프로그램이 데이터 파일을 사용하고 있습니다/);

        // A click on READY's first card reaches it, and its dialog stays clear of them too.
        at = await cardCentre(page, '열어 볼 카드');
        await page.mouse.click(at.x, at.y);
        await page.waitForSelector('.block-modal [data-item-title]');
        await page.waitForFunction(() => document.querySelector('.block-modal').getAnimations().every((a) => a.playState === 'finished'));
        const withDialog = await coveredByNotices(page);
        await app.screenshot(`notices-three-held-dialog-${width}x${height}`);
        assert.deepEqual(withDialog.covered, [], `${width} × ${height}, a card dialog open: what the notices cover`);
        const dialog = await page.$eval('.block-modal', (box) => {
          const r = box.getBoundingClientRect();
          return { top: r.top, bottom: r.bottom };
        });
        assert.ok(dialog.top >= 0 && dialog.bottom <= withDialog.rect[1], `the dialog (${dialog.top}..${dialog.bottom}) reaches the notices at ${withDialog.rect[1]}`);
        await page.$eval('.block-modal .dialog-buttons', (buttons) => [...buttons.querySelectorAll('button')].find((b) => b.textContent.trim() === '취소').click());
        await page.waitForFunction(() => !document.querySelector('.block-overlay'));
      }
    } finally {
      await lock.release();
    }
    // Stored by themselves once the lock goes: the notices go, and the frame has its room back.
    await page.waitForFunction(() => !document.querySelector('.error-notice'), { timeout: 60000 });
    assert.equal(await page.evaluate(() => getComputedStyle(document.querySelector('.app-shell')).height), `${await page.evaluate(() => innerHeight)}px`);
  });
});

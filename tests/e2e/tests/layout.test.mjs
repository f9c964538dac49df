// The planner and the month statistics at the window's largest usual size and at its
// smallest (the statistics also where their chart shows every second date), in both
// themes (screenshots kept with the artifacts), and a save that fails because another
// process holds the database: the page must say so.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { expectOk, holdDatabaseWriteLock, startApp, waitFor } from '../harness.mjs';

const pad2 = (n) => String(n).padStart(2, '0');
const dateKey = (d) => `${d.getFullYear()}-${pad2(d.getMonth() + 1)}-${pad2(d.getDate())}`;
const SIZES = [
  [1200, 800],
  [900, 600],
];
// The month chart's row there is some 600 px wide: every second date is shown, the rates
// on two lines.
const STATS_SIZES = [...SIZES, [1400, 900]];
const CATEGORIES = ['work', 'meeting', 'personal', 'study', 'health', 'etc'];

async function openTab(page, label) {
  await page.click(`.sidebar-nav button[aria-label="${label}"]`);
  await waitFor(
    async () => (await page.$$eval('.sidebar-nav .sidebar-btn.active', (b) => b.map((x) => x.getAttribute('aria-label')))).join() === label,
    { what: `the tab "${label}"` },
  );
}

// The theme button cycles light → dark → system; clicks until the wanted one is on.
async function setTheme(page, theme) {
  for (let i = 0; i < 3; i += 1) {
    if ((await page.evaluate(() => localStorage.getItem('quelmora-theme'))) === theme) return;
    await page.click('.sidebar-btn[aria-label="테마 전환"]');
  }
  assert.fail(`the theme ${theme} was never reached`);
}

async function setSize(page, [width, height]) {
  await page.setViewport({ width, height });
  await page.waitForFunction((w, h) => innerWidth === w && innerHeight === h, {}, width, height);
}

// What follows a new size through observers and a render (text areas fitted to their
// text, the chart's label step) takes as long as the machine needs: the figures are read
// until they are what the test expects, and the last reading is what it asserts on, so a
// failure still says what was wrong.
async function settledFigures(read, fine, what) {
  let last;
  try {
    await waitFor(async () => fine((last = await read())), { what });
  } catch {
    // The assertions on `last` tell what stayed wrong.
  }
  return last;
}

// Every word of visible text inside `root` lies on one line: a word broken across two
// lines has parts with different tops.
function wordsBrokenAcrossLines(page, root) {
  return page.$eval(root, (element) => {
    const broken = [];
    const walker = document.createTreeWalker(element, NodeFilter.SHOW_TEXT);
    for (let node = walker.nextNode(); node; node = walker.nextNode()) {
      const text = node.textContent;
      const re = /\S+/g;
      for (let m = re.exec(text); m; m = re.exec(text)) {
        const range = document.createRange();
        range.setStart(node, m.index);
        range.setEnd(node, m.index + m[0].length);
        const tops = new Set([...range.getClientRects()].filter((r) => r.width > 0).map((r) => Math.round(r.top)));
        if (tops.size > 1) broken.push(m[0]);
      }
    }
    return broken;
  });
}

function plannerFigures(page) {
  return page.evaluate(() => {
    const main = document.querySelector('.app-main');
    const grid = document.querySelector('.planner-grid');
    const title = document.querySelector('.time-box-title-text');
    const lineHeight = parseFloat(getComputedStyle(title).lineHeight) || parseFloat(getComputedStyle(title).fontSize) * 1.5;
    return {
      pageOverflow: main.scrollHeight - main.clientHeight,
      gridBottomGap: Math.round(main.getBoundingClientRect().bottom - parseFloat(getComputedStyle(main).paddingBottom) - grid.getBoundingClientRect().bottom),
      titleLines: Math.round(title.getBoundingClientRect().height / lineHeight),
      clippedPriorities: [...document.querySelectorAll('.priority-row textarea')]
        .filter((t) => t.scrollHeight > t.clientHeight + 1)
        .map((t) => t.value),
    };
  });
}

function statsFigures(page) {
  return page.evaluate(() => {
    const rect = (e) => e.getBoundingClientRect();
    const columns = [...document.querySelectorAll('[data-day-column]')].map((c) => rect(c).width);
    const grid = document.querySelector('[data-day-column]').closest('.section-card').parentElement.parentElement;
    const blocks = [...grid.children].map((b) => rect(b));
    const chartCard = rect(document.querySelector('[data-day-column]').closest('.section-card'));
    const labels = (selector) =>
      [...document.querySelectorAll(selector)].filter((l) => getComputedStyle(l).visibility === 'visible').map((l) => ({ text: l.textContent, ...rect(l).toJSON() }));
    const overlaps = (list) => list.slice(1).filter((l, i) => l.left < list[i].right - 0.5).map((l) => l.text);
    // The rates may stand on several lines: two meet only where their boxes share area.
    const meet = (a, b) => a.left < b.right - 0.5 && b.left < a.right - 0.5 && a.top < b.bottom - 0.5 && b.top < a.bottom - 0.5;
    const overlapsAnywhere = (list) => list.filter((l, i) => list.some((m, j) => j !== i && meet(l, m))).map((l) => l.text);
    const rates = labels('[data-rate-label]');
    const dates = labels('[data-date-label]');
    const full = [...document.querySelectorAll('[data-rate-label]')].filter((l) => l.textContent === '100%').map((l) => rect(l));
    const dated = [...document.querySelectorAll('[data-date-label]')].flatMap((l, i) => (getComputedStyle(l).visibility === 'visible' ? [i] : []));
    return {
      columnCount: columns.length,
      columnSpread: Math.max(...columns) - Math.min(...columns),
      blockWidths: blocks.map((b) => Math.round(b.width)),
      rightmost: Math.max(...blocks.map((b) => b.right)),
      windowWidth: innerWidth,
      wrapped: [...rates, ...dates].filter((l) => l.height > 20).map((l) => l.text),
      overlapping: [...overlapsAnywhere(rates), ...overlaps(dates)],
      labelledDays: dates.length,
      ratesShown: rates.length,
      fullOutside: full.filter((r) => r.top < chartCard.top || r.bottom > chartCard.bottom || r.left < chartCard.left || r.right > chartCard.right).length,
      fullCount: full.length,
      // Columns from one shown date to the next, and the lines the rates stand on.
      dateStep: dated.length > 1 ? dated[1] - dated[0] : 1,
      rateLines: new Set(rates.map((l) => Math.round(l.top))).size,
    };
  });
}

// Where the failure notices lie against what they must leave in sight: the header with its
// badges and the view's first rows. They lie above an open dialog's surround, so that their
// buttons take clicks there.
function noticeFigures(page) {
  return page.evaluate(() => {
    const box = (e) => e.getBoundingClientRect();
    const meet = (a, b) => a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
    const notices = box(document.querySelector('.error-notices'));
    const header = document.querySelector('.app-header');
    const badges = [...header.querySelectorAll('.badge')];
    // The notices float over the header's quote and clock: the date, the badges, the
    // priorities and an open dialog stay uncovered.
    const covered = [header.querySelector('span'), ...badges, ...document.querySelectorAll('.priority-row, .block-modal')]
      .filter((e) => meet(notices, box(e)))
      .map((e) => e.textContent.trim() || e.className);
    const close = box(document.querySelector('.error-notice-close'));
    const atClose = document.elementFromPoint(close.left + close.width / 2, close.top + close.height / 2);
    return {
      badges: badges.map((b) => b.textContent),
      covered,
      closeOnTop: atClose?.closest('.error-notice-close') !== null,
      inView: notices.top >= 0 && notices.bottom <= innerHeight,
    };
  });
}

// Another process takes the database's write lock and keeps it until released; the
// program waits its 5 s busy timeout and then gives up on every write. The release may
// be asked for twice (at the test's end and in its clean-up).
async function holdDatabaseLock(app) {
  const lock = await holdDatabaseWriteLock(app.dataDir);
  let released;
  return () => (released ??= lock.release());
}

describe('layout at 1200 × 800 and 900 × 600, and a failed save', () => {
  let app;
  let page;
  const now = new Date();
  const today = dateKey(now);
  const daysInMonth = new Date(now.getFullYear(), now.getMonth() + 1, 0).getDate();

  before(async () => {
    app = await startApp();
    page = app.page;
    // A full month: every day has priorities (some all done) and a planned block.
    for (let d = 1; d <= daysInMonth; d += 1) {
      const date = dateKey(new Date(now.getFullYear(), now.getMonth(), d));
      const done = d % 3;
      await expectOk(
        app.invoke('save_priorities', {
          date,
          priorities: [
            { id: `p${d}a`, text: '주간 보고서 마무리', done: done >= 1 },
            { id: `p${d}b`, text: '치과 예약', done: done === 2 || d % 5 === 0 },
          ],
        }),
      );
      await expectOk(
        app.invoke('save_time_block', {
          date,
          block: { id: `b${d}`, startSlot: 10 + (d % 8), endSlot: 12 + (d % 8), title: '집중 작업', category: CATEGORIES[d % 6] },
        }),
      );
    }
    await expectOk(
      app.invoke('save_priorities', {
        date: today,
        priorities: [
          { id: 't1', text: '분기 계획서 초안을 작성하고 팀 리뷰 일정을 잡아서 공유하기', done: false },
          { id: 't2', text: '치과 예약', done: true },
          { id: 't3', text: '운동 30분', done: false },
        ],
      }),
    );
    for (const [id, start, end, title, category] of [
      ['l1', 10, 14, '주간 보고서', 'work'],
      ['l2', 18, 20, '팀 회의', 'meeting'],
      ['l3', 42, 45, '늦은 독서', 'study'],
    ]) {
      await expectOk(app.invoke('save_time_block', { date: today, block: { id, startSlot: start, endSlot: end, title, category } }));
    }
    await page.click('.sidebar-logo');
    await page.waitForSelector('[data-block-id="l3"]');
  });

  after(async () => {
    await app?.dispose();
  });

  test('the planner fits the window, wraps no word and clips no priority (screenshots)', async () => {
    for (const size of SIZES) {
      await setSize(page, size);
      for (const theme of ['light', 'dark']) {
        await setTheme(page, theme);
        const label = `${size.join('x')} ${theme}`;
        const figures = await settledFigures(
          async () => ({ ...(await plannerFigures(page)), broken: await wordsBrokenAcrossLines(page, '.planner-grid') }),
          (f) => f.pageOverflow === 0 && Math.abs(f.gridBottomGap) <= 1 && f.titleLines === 1 && f.clippedPriorities.length === 0 && f.broken.length === 0,
          `the planner laid out at ${label}`,
        );
        assert.equal(figures.pageOverflow, 0, `${label}: the planner is taller than the window`);
        assert.ok(Math.abs(figures.gridBottomGap) <= 1, `${label}: the planner ends ${figures.gridBottomGap}px from the bottom`);
        assert.equal(figures.titleLines, 1, `${label}: the time box title wraps`);
        assert.deepEqual(figures.clippedPriorities, [], `${label}: clipped priorities`);
        assert.deepEqual(figures.broken, [], `${label}: words broken across lines`);
        await app.screenshot(`layout-planner-${size.join('x')}-${theme}`);
      }
    }
  });

  test('a hovered time block lifts with the small shadow', async () => {
    await setSize(page, SIZES[0]);
    await setTheme(page, 'light');
    const block = await page.$('[data-block-id="l1"]');
    await block.scrollIntoView();
    const resting = await page.$eval('[data-block-id="l1"]', (b) => getComputedStyle(b).boxShadow);
    const box = await block.boundingBox();
    await page.mouse.move(box.x + box.width / 2, box.y + 6);
    // The shadow is read once the block is hovered and its transitions have ended.
    await page.waitForFunction(() => {
      const b = document.querySelector('[data-block-id="l1"]');
      return b.matches(':hover') && b.getAnimations().length === 0;
    });
    const [hovered, expected] = await page.$eval('[data-block-id="l1"]', (b) => {
      const probe = document.createElement('div');
      probe.style.boxShadow = 'var(--shadow-sm)';
      document.body.append(probe);
      const want = getComputedStyle(probe).boxShadow;
      probe.remove();
      return [getComputedStyle(b).boxShadow, want];
    });
    assert.notEqual(hovered, resting);
    assert.equal(hovered, expected);
    await page.mouse.move(5, 5);
  });

  test('the undo toast takes no clicks beside its buttons', async () => {
    await setSize(page, SIZES[1]);
    await (await page.$('[data-block-id="l2"]')).scrollIntoView();
    await page.click('[data-block-id="l2"]', { button: 'right' });
    const duplicate = await page.waitForFunction(() => [...document.querySelectorAll('button')].find((b) => b.textContent === '복제'));
    await duplicate.click();
    // The drag library keeps a status region of its own: the toast is the one with the label.
    const findToast = () => [...document.querySelectorAll('[role="status"]')].find((e) => e.textContent.includes('생성'));
    await page.waitForFunction(findToast);
    const hit = await page.evaluate(() => {
      const toast = [...document.querySelectorAll('[role="status"]')].find((e) => e.textContent.includes('생성'));
      const label = toast.querySelector('span').getBoundingClientRect();
      const under = document.elementFromPoint(label.left + 2, label.top + label.height / 2);
      const button = toast.querySelector('button').getBoundingClientRect();
      const onButton = document.elementFromPoint(button.left + button.width / 2, button.top + button.height / 2);
      return { labelTakesClick: toast.contains(under), buttonTakesClick: toast.contains(onButton) };
    });
    assert.deepEqual(hit, { labelTakesClick: false, buttonTakesClick: true });
  });

  test('month statistics with all days share the width, keep labels apart and inside (screenshots)', async () => {
    await openTab(page, '통계');
    await page.waitForSelector('.stats-view .stat-card');
    await page.click('.stats-view > div:first-child button:nth-child(2)');
    await page.waitForFunction((n) => document.querySelectorAll('[data-day-column]').length === n, {}, daysInMonth);
    const fine = (f) =>
      f.columnCount === daysInMonth &&
      f.columnSpread <= 1 &&
      Math.abs(f.blockWidths[0] - f.blockWidths[1]) <= 1 &&
      f.rightmost <= f.windowWidth &&
      f.wrapped.length === 0 &&
      f.overlapping.length === 0 &&
      f.labelledDays >= 8 &&
      f.ratesShown === daysInMonth &&
      f.fullCount > 0 &&
      f.fullOutside === 0 &&
      (f.dateStep === 1 || f.rateLines === f.dateStep);
    const steps = [];
    for (const size of STATS_SIZES) {
      await setSize(page, size);
      for (const theme of ['light', 'dark']) {
        await setTheme(page, theme);
        const label = `${size.join('x')} ${theme}`;
        const f = await settledFigures(() => statsFigures(page), fine, `the month chart laid out at ${label}`);
        steps.push(f.dateStep);
        assert.equal(f.columnCount, daysInMonth);
        assert.ok(f.columnSpread <= 1, `${label}: day columns differ by ${f.columnSpread}px`);
        assert.ok(Math.abs(f.blockWidths[0] - f.blockWidths[1]) <= 1, `${label}: blocks ${f.blockWidths}`);
        assert.ok(f.rightmost <= f.windowWidth, `${label}: the category block ends at ${f.rightmost} in a ${f.windowWidth}px window`);
        assert.deepEqual(f.wrapped, [], `${label}: wrapped labels`);
        assert.deepEqual(f.overlapping, [], `${label}: overlapping labels`);
        assert.ok(f.labelledDays >= 8, `${label}: only ${f.labelledDays} days labelled`);
        assert.equal(f.ratesShown, daysInMonth, `${label}: only ${f.ratesShown} rates shown`);
        assert.ok(f.fullCount > 0);
        assert.equal(f.fullOutside, 0, `${label}: a 100% label leaves its card`);
        // Where the dates thin out, the rates keep lines of their own, as many as the
        // columns from one shown date to the next.
        if (f.dateStep > 1) assert.equal(f.rateLines, f.dateStep, `${label}: rates on ${f.rateLines} lines with a date every ${f.dateStep} columns`);
        await app.screenshot(`layout-stats-month-${size.join('x')}-${theme}`);
      }
    }
    assert.ok(steps.includes(2), `the sizes tried show a date every ${[...new Set(steps)]} columns, never every second one`);
    await setSize(page, SIZES[0]);
    await setTheme(page, 'light');
    await openTab(page, '플래너');
  });

  test('a save that the locked database refuses shows a notice until the next save goes through', async () => {
    await setSize(page, SIZES[0]);
    const release = await holdDatabaseLock(app);
    try {
      const row = await page.$('[data-slot="30"]');
      await row.scrollIntoView();
      const box = await row.boundingBox();
      await page.mouse.click(box.x + 60, box.y + box.height / 2, { clickCount: 2 });
      await page.waitForSelector('#time-block-title');
      await page.type('#time-block-title', '잠긴 저장');
      await page.keyboard.press('Enter');
      const notice = await page.waitForSelector('[role="alert"]', { timeout: 15000 });
      const text = await notice.evaluate((n) => n.querySelector('.error-notice-text').textContent);
      assert.match(text, /^저장하지 못했습니다: .*locked/);
      const figures = await noticeFigures(page);
      assert.ok(figures.badges.length >= 2, `the header's badges: ${figures.badges}`);
      assert.deepEqual(figures.covered, [], 'what the notice covers');
      assert.ok(figures.inView, 'the notice is in view');
      assert.ok(figures.closeOnTop, 'the notice lies above the dialog\'s surround');
      await app.screenshot('layout-failed-save-notice-1200x800');
      // Nothing looks saved: the editor keeps the input and no block was drawn.
      assert.equal(await page.$eval('#time-block-title', (t) => t.value), '잠긴 저장');
      assert.equal(await page.$$eval('.time-block', (b) => b.filter((x) => x.textContent.includes('잠긴 저장')).length), 0);

      // Saved again by hand while the lock is still held (the editor surely still there); the
      // save waits for the lock, which goes at once. The held block also goes again by
      // itself: either way it is stored once and the editor closes.
      await page.click('.block-modal .planner-btn.primary');
      await release();
      await page.waitForFunction(() => !document.querySelector('[role="alert"]'), { timeout: 10000 });
      await page.waitForFunction(() => [...document.querySelectorAll('.time-block')].some((b) => b.textContent.includes('잠긴 저장')));
      const stored = await app.readDatabase('get_time_blocks', { date: today });
      assert.ok(stored.value.some((b) => b.title === '잠긴 저장'));
    } finally {
      await release();
    }
  });

  test('a notice closes with its button', async () => {
    const release = await holdDatabaseLock(app);
    try {
      await (await page.$('[data-block-id="l1"]')).scrollIntoView();
      await page.click('[data-block-id="l1"]', { button: 'right' });
      const remove = await page.waitForFunction(() => [...document.querySelectorAll('button')].find((b) => b.textContent === '삭제'));
      await remove.click();
      await page.waitForSelector('[role="alert"]', { timeout: 15000 });
      assert.ok(await page.$('[data-block-id="l1"]'), 'the block stays drawn');
      const figures = await noticeFigures(page);
      assert.deepEqual(figures.covered, [], 'what the notice covers without a dialog');
      assert.ok(figures.inView && figures.closeOnTop);
      await app.screenshot(`layout-failed-delete-notice-${(await page.evaluate(() => [innerWidth, innerHeight])).join('x')}`);
      await page.click('.error-notice-close');
      await page.waitForFunction(() => !document.querySelector('[role="alert"]'));
    } finally {
      await release();
    }
  });
});

// The statistics and settings tabs in the real window: figures for days written through
// the program's own commands, the period switch, and the settings that live in the page
// (theme, default category, reminders). The flows of import and export are covered by the
// interface's unit tests; here one export goes through the native save dialog, typed into
// with xdotool, to see where its report is drawn.
import assert from 'node:assert/strict';
import fs from 'node:fs/promises';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { expectOk, saveThroughDialog, startApp, waitFor } from '../harness.mjs';

const pad2 = (n) => String(n).padStart(2, '0');
const dateKey = (d) => `${d.getFullYear()}-${pad2(d.getMonth() + 1)}-${pad2(d.getDate())}`;

async function openTab(page, label) {
  await page.click(`.sidebar-nav button[aria-label="${label}"]`);
  await waitFor(
    async () =>
      JSON.stringify(await page.$$eval('.sidebar-nav .sidebar-btn.active', (b) => b.map((x) => x.getAttribute('aria-label')))) ===
      JSON.stringify([label]),
    { what: `the tab "${label}"` },
  );
}

function statsFigures(page) {
  return page.evaluate(() => ({
    periods: [...document.querySelectorAll('.stats-view > div:first-child button')].map((b) => `${b.textContent}|${b.className}`),
    cards: [...document.querySelectorAll('.stats-view .stat-card')].map((c) => c.innerText.replace(/\s+/g, ' ').trim()),
    columns: [...document.querySelectorAll('[data-day-column]')].map((c) => c.innerText.replace(/\s+/g, ' ').trim()),
    // The core leaves the order of a day's categories to the database.
    segments: [...document.querySelectorAll('[data-segment]')].map((s) => s.title).sort(),
    legend: [...document.querySelectorAll('[data-legend]')].map((l) => l.innerText.replace(/\s+/g, ' ').trim()).sort(),
  }));
}

describe('the statistics and settings views in the real window', () => {
  let app;
  let page;

  before(async () => {
    app = await startApp();
    page = app.page;
  });

  after(async () => {
    await app?.dispose();
  });

  test('a period without records says so', async () => {
    await openTab(page, '통계');
    await page.waitForFunction(() => document.querySelector('.stats-view')?.innerText.includes('해당 기간에 데이터가 없습니다.'));
    assert.equal(await page.$$eval('.stats-view .stat-card', (c) => c.length), 0);
  });

  test('today\'s priorities and blocks show as cards, a bar and the time by category, for the week and the month', async () => {
    const today = dateKey(new Date());
    await expectOk(
      app.invoke('save_priorities', {
        date: today,
        priorities: [
          { id: 's1', text: 'Report', done: true },
          { id: 's2', text: 'Review', done: false },
          { id: 's3', text: '', done: false },
        ],
      }),
    );
    await expectOk(app.invoke('save_time_block', { date: today, block: { id: 'sb1', startSlot: 10, endSlot: 13, title: 'Focus', category: 'work' } }));
    await expectOk(app.invoke('save_time_block', { date: today, block: { id: 'sb2', startSlot: 20, endSlot: 21, title: 'Sync', category: 'meeting' } }));

    // The view loads when its tab is chosen; leaving and coming back loads anew.
    await openTab(page, '플래너');
    await openTab(page, '통계');
    await page.waitForSelector('.stats-view .stat-card');
    const expected = {
      cards: ['50% 평균 달성률', '1 활동 일수', '2 타임블록'],
      columns: [`50% ${today.slice(5)}`],
      segments: ['업무: 1.5h', '회의: 0.5h'].sort(),
      legend: ['업무 1.5h', '회의 0.5h'].sort(),
    };
    const week = await statsFigures(page);
    assert.deepEqual(week.periods, ['이번 주|planner-btn primary', '이번 달|planner-btn']);
    assert.deepEqual({ ...week, periods: undefined }, { ...expected, periods: undefined });

    await page.click('.stats-view button:nth-child(2)');
    await waitFor(async () => (await statsFigures(page)).periods[1] === '이번 달|planner-btn primary', { what: 'the month period' });
    await page.waitForSelector('.stats-view .stat-card');
    const month = await statsFigures(page);
    assert.deepEqual({ ...month, periods: undefined }, { ...expected, periods: undefined });
    await app.screenshot('stats-view');
  });

  test('the settings view switches the theme, the default category and the reminders, and keeps them', async () => {
    await openTab(page, '설정');
    await page.waitForSelector('.settings-view');
    assert.deepEqual(
      await page.$$eval('.settings-view .section-title', (t) => t.map((x) => x.textContent)),
      ['테마', '알림', '기본 카테고리', '가져오기', '내보내기', '키보드 단축키'],
    );
    assert.equal(await page.$$eval('.settings-view kbd.kbd', (k) => k.length), 5);

    const themeButton = () => page.$eval('.settings-view .section-card button', (b) => b.textContent);
    const before = await themeButton();
    assert.equal(before, '시스템 모드 (클릭하여 전환)');
    await page.click('.settings-view .section-card button');
    await waitFor(async () => (await themeButton()) === '라이트 모드 (클릭하여 전환)', { what: 'the light theme' });
    await page.click('.settings-view .section-card button');
    await waitFor(async () => (await themeButton()) === '다크 모드 (클릭하여 전환)', { what: 'the dark theme' });
    assert.deepEqual(
      await page.evaluate(() => [document.documentElement.getAttribute('data-theme'), localStorage.getItem('quelmora-theme')]),
      ['dark', 'dark'],
    );

    await page.click('.settings-view [data-category="study"]');
    await page.click('.settings-view label');
    await waitFor(
      async () =>
        JSON.stringify(
          await page.evaluate(() => [
            localStorage.getItem('quelmora-default-category'),
            localStorage.getItem('quelmora-notifications'),
            document.querySelector('.settings-view input[type="checkbox"]').checked,
            document.querySelector('[data-category="study"]').getAttribute('aria-pressed'),
          ]),
        ) === JSON.stringify(['study', 'false', false, 'true']),
      { what: 'the stored default category and reminders' },
    );
    await app.screenshot('settings-view');

    // Back on the tab, the view reads the stored preferences again.
    await openTab(page, '플래너');
    await openTab(page, '설정');
    await page.waitForSelector('.settings-view');
    assert.equal(await themeButton(), '다크 모드 (클릭하여 전환)');
    assert.equal(await page.$eval('[data-category="study"]', (b) => b.getAttribute('aria-pressed')), 'true');
    assert.equal(await page.$eval('.settings-view input[type="checkbox"]', (b) => b.checked), false);
  });

  test('at 1200 x 800 an export\'s report is drawn inside the window in its first frame, the view unscrolled', async () => {
    await openTab(page, '설정');
    await page.waitForSelector('.settings-view');
    await page.evaluate(() => {
      document.querySelector('.app-main').scrollTop = 0;
      // Where the report stands in its first painted frame.
      window.__statusSeen = null;
      const view = document.querySelector('.settings-view');
      new MutationObserver((_records, observer) => {
        const line = view.querySelector('[role="status"]');
        if (!line) return;
        observer.disconnect();
        requestAnimationFrame(() => {
          const box = line.getBoundingClientRect();
          window.__statusSeen = {
            text: line.textContent,
            top: box.top,
            bottom: box.bottom,
            scrollTop: document.querySelector('.app-main').scrollTop,
            viewport: [innerWidth, innerHeight],
          };
        });
      }).observe(view, { childList: true, subtree: true });
    });
    const target = path.join(app.dir, 'backup-from-dialog.json');
    await saveThroughDialog(
      app,
      () => page.evaluate(() => [...document.querySelectorAll('.settings-view button')].find((b) => b.textContent === 'JSON 백업').click()),
      target,
    );
    const seen = await (await page.waitForFunction(() => window.__statusSeen, { timeout: 20000 })).jsonValue();
    assert.deepEqual(seen.viewport, [1200, 800]);
    assert.equal(seen.text, 'JSON 내보내기 완료!');
    // Its place under the sections lies below the window's edge: it is drawn at the
    // view's bottom instead of the view scrolling there.
    assert.equal(seen.scrollTop, 0, 'the view scrolled to the report');
    assert.ok(seen.top >= 0 && seen.bottom <= 800, `the report is drawn at ${seen.top}..${seen.bottom}, outside 0..800`);
    JSON.parse(await fs.readFile(target, 'utf8'));
  });

  test('a month of recorded days shows every day\'s rate, no two rate labels overlapping', async () => {
    const now = new Date();
    const days = new Date(now.getFullYear(), now.getMonth() + 1, 0).getDate();
    for (let d = 1; d <= days; d++) {
      const date = dateKey(new Date(now.getFullYear(), now.getMonth(), d));
      // 100 %, 33 %, 0 % and 67 % in turn: full days beside low bars, the pattern out of
      // step with the label lines.
      const done = [[true, true, true], [true, false, false], [false, false, false], [true, true, false]][d % 4];
      await expectOk(
        app.invoke('save_priorities', {
          date,
          priorities: done.map((isDone, i) => ({ id: `m${d}-${i}`, text: `일 ${d}-${i}`, done: isDone })),
        }),
      );
    }
    await openTab(page, '플래너');
    await openTab(page, '통계');
    await page.waitForSelector('.stats-view .stat-card');
    await page.click('.stats-view button:nth-child(2)');
    await page.waitForFunction((n) => document.querySelectorAll('[data-day-column]').length === n, {}, days);
    const labels = await page.$$eval('[data-rate-label]', (spans) =>
      spans.map((span) => {
        const box = span.getBoundingClientRect();
        return {
          text: span.textContent,
          visible: getComputedStyle(span).visibility === 'visible' && box.width > 0,
          box: { left: box.left, right: box.right, top: box.top, bottom: box.bottom },
        };
      }),
    );
    assert.equal(labels.length, days);
    assert.deepEqual(labels.filter((l) => !l.visible), []);
    const meet = (a, b) => a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
    const overlapping = [];
    for (let i = 0; i < labels.length; i++) {
      for (let j = i + 1; j < labels.length; j++) {
        if (meet(labels[i].box, labels[j].box)) overlapping.push([i + 1, j + 1]);
      }
    }
    assert.deepEqual(overlapping, []);
    // The card holds every label, the highest line too.
    const card = await page.$eval('[data-day-column]', (c) => c.closest('.section-card').getBoundingClientRect().top);
    assert.ok(Math.min(...labels.map((l) => l.box.top)) >= card, 'a rate label stands above its card');
    await app.screenshot('stats-month-rates');
  });
});

// The statistics and settings tabs in the real window: figures for days written through
// the program's own commands, the period switch, and the settings that live in the page
// (theme, default category, reminders). The file dialogs of import and export are native
// windows that a test cannot drive; their flows are covered by the interface's unit tests.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { expectOk, startApp, waitFor } from '../harness.mjs';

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
});

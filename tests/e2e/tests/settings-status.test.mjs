// The settings view's status line in the real window: an export's report comes and goes
// under the sections without moving the buttons above it, so a click aimed at one of them
// after the report has gone still lands on it. The export goes through the native save
// dialog, typed into with xdotool.
import assert from 'node:assert/strict';
import fs from 'node:fs/promises';
import path from 'node:path';
import { after, before, describe, test } from 'node:test';
import { expectOk, saveThroughDialog, startApp } from '../harness.mjs';

const BUTTONS = ['Outlook .ics 파일에서 일정 가져오기', 'JSON 백업', 'CSV 내보내기'];

// Where the view's import and export buttons are drawn, and the report shown, if any.
function buttonPlaces(page) {
  return page.evaluate((labels) => {
    const buttons = [...document.querySelectorAll('.settings-view button')];
    return {
      places: labels.map((label) => {
        const r = buttons.find((b) => b.textContent === label).getBoundingClientRect();
        return `${label}@${Math.round(r.left)},${Math.round(r.top)}`;
      }),
      report: document.querySelector('.settings-view [role="status"]')?.textContent ?? null,
    };
  }, BUTTONS);
}

describe('the settings view\'s status line in the real window', () => {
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
    test(`${width} × ${height}: the buttons stay where they were while the export's report shows and after it goes`, async () => {
      await page.setViewport({ width, height });
      await page.waitForFunction((w, h) => innerWidth === w && innerHeight === h, {}, width, height);
      await page.click('.sidebar-nav button[aria-label="설정"]');
      await page.waitForSelector('.settings-view');
      // Scrolled to the end, where the export buttons and the report are.
      await page.evaluate(() => {
        const main = document.querySelector('.app-main');
        main.scrollTop = main.scrollHeight;
      });
      const before = await buttonPlaces(page);
      assert.equal(before.report, null);

      const json = await page.evaluate(() => {
        const r = [...document.querySelectorAll('.settings-view button')].find((b) => b.textContent === 'JSON 백업').getBoundingClientRect();
        return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
      });
      const target = path.join(app.dir, `backup-${width}.json`);
      await saveThroughDialog(app, () => page.mouse.click(json.x, json.y), target);

      await page.waitForFunction(() => document.querySelector('.settings-view [role="status"]')?.textContent === 'JSON 내보내기 완료!', {
        polling: 'mutation',
      });
      const shown = await buttonPlaces(page);
      await page.waitForFunction(() => !document.querySelector('.settings-view [role="status"]'), { polling: 'mutation', timeout: 10000 });
      const gone = await buttonPlaces(page);

      assert.equal(shown.report, 'JSON 내보내기 완료!');
      assert.deepEqual(shown.places, before.places, 'the report moved the buttons as it came');
      assert.deepEqual(gone.places, before.places, 'the report moved the buttons as it went');
      JSON.parse(await fs.readFile(target, 'utf8'));
    });
  }

  test('1200 × 800: a report below the fold shows in view without scrolling the view under the pointer', async () => {
    await page.setViewport({ width: 1200, height: 800 });
    await page.waitForFunction(() => innerWidth === 1200 && innerHeight === 800);
    // The tab opened afresh, at its top, where the export buttons are in view and the
    // line of reports lies below the window's edge.
    await page.click('.sidebar-nav button[aria-label="플래너"]');
    await page.click('.sidebar-nav button[aria-label="설정"]');
    await page.waitForSelector('.settings-view');
    await page.evaluate(() => {
      document.querySelector('.app-main').scrollTop = 0;
    });
    const before = await buttonPlaces(page);
    const json = await page.evaluate(() => {
      const r = [...document.querySelectorAll('.settings-view button')].find((b) => b.textContent === 'JSON 백업').getBoundingClientRect();
      return { x: r.left + r.width / 2, y: r.top + r.height / 2, bottom: r.bottom };
    });
    assert.ok(json.bottom < 800, `"JSON 백업" at y ${json.y} is not in view`);
    const target = path.join(app.dir, 'backup-unscrolled.json');
    await saveThroughDialog(app, () => page.mouse.click(json.x, json.y), target);
    await page.waitForFunction(() => document.querySelector('.settings-view [role="status"]')?.textContent === 'JSON 내보내기 완료!', {
      polling: 'mutation',
    });
    const shown = await buttonPlaces(page);
    const report = await page.evaluate(() => {
      const main = document.querySelector('.app-main');
      const view = main.getBoundingClientRect();
      const r = document.querySelector('.settings-view [role="status"]').getBoundingClientRect();
      const json = [...document.querySelectorAll('.settings-view button')].find((b) => b.textContent === 'JSON 백업').getBoundingClientRect();
      return {
        scrollTop: main.scrollTop,
        inView: r.top >= view.top && r.bottom <= view.bottom && r.bottom <= innerHeight,
        overButtons: r.top < json.bottom && json.top < r.bottom,
        top: Math.round(r.top),
      };
    });
    assert.equal(report.scrollTop, 0, 'the view scrolled');
    assert.deepEqual(shown.places, before.places, 'the report moved the buttons as it came');
    assert.equal(report.inView, true, `the report at y ${report.top} is out of view`);
    assert.equal(report.overButtons, false, 'the report covers the export buttons');
    await page.waitForFunction(() => !document.querySelector('.settings-view [role="status"]'), { polling: 'mutation', timeout: 10000 });
    assert.deepEqual((await buttonPlaces(page)).places, before.places, 'the report moved the buttons as it went');
    JSON.parse(await fs.readFile(target, 'utf8'));
  });

  // An import may leave at most 1,000 blocks on the viewed day: a day beyond that would be
  // too heavy to load, so a calendar that would take it past the bound is refused whole,
  // with its reason, whether by itself or with the blocks the day already holds.
  const todayKey = () => {
    const d = new Date();
    const pad2 = (n) => String(n).padStart(2, '0');
    return `${d.getFullYear()}-${pad2(d.getMonth() + 1)}-${pad2(d.getDate())}`;
  };

  async function calendarOf(name, count) {
    const day = todayKey().replaceAll('-', '');
    const event = `BEGIN:VEVENT\nSUMMARY:많은 일정\nDTSTART:${day}T090000\nDTEND:${day}T100000\nEND:VEVENT\n`;
    const calendar = path.join(app.dir, name);
    await fs.writeFile(calendar, `BEGIN:VCALENDAR\n${event.repeat(count)}END:VCALENDAR\n`);
    return calendar;
  }

  // Through the settings view's button and the native file dialog; answers when the view
  // reports `report`.
  async function importThroughWindow(calendar, report) {
    await page.setViewport({ width: 1200, height: 800 });
    await page.click('.sidebar-nav button[aria-label="설정"]');
    await page.waitForSelector('.settings-view');
    const importButton = await page.evaluate((label) => {
      const button = [...document.querySelectorAll('.settings-view button')].find((b) => b.textContent === label);
      if (!button) return null;
      button.scrollIntoView();
      const r = button.getBoundingClientRect();
      return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
    }, BUTTONS[0]);
    assert.ok(importButton, 'the import button is there');
    await saveThroughDialog(app, () => page.mouse.click(importButton.x, importButton.y), calendar);
    await page.waitForFunction((text) => document.querySelector('.settings-view [role="status"]')?.textContent === text, { timeout: 30000 }, report);
    // The report goes before the next import, so that each import's own is waited for.
    await page.waitForFunction(() => !document.querySelector('.settings-view [role="status"]'), { polling: 'mutation', timeout: 30000 });
  }

  test('a calendar with more events on the viewed day than the bound is refused with its reason and stores nothing', async () => {
    await importThroughWindow(
      await calendarOf('crowded.ics', 1001),
      '가져오기 실패: 일정이 너무 많아 가져올 수 없습니다: 가져오면 이 날짜의 일정이 1001개가 됩니다 (한 날짜에 1000개까지)',
    );
    assert.deepEqual(await expectOk(app.invoke('get_time_blocks', { date: todayKey() })), []);
  });

  test('a calendar within the bound by itself is refused once the day already holds blocks, and the day keeps what it held', async () => {
    const calendar = await calendarOf('six-hundred.ics', 600);
    await importThroughWindow(calendar, '600개 일정을 가져왔습니다!');
    await importThroughWindow(
      calendar,
      '가져오기 실패: 일정이 너무 많아 가져올 수 없습니다: 가져오면 이 날짜의 일정이 1200개가 됩니다 (한 날짜에 1000개까지)',
    );
    assert.equal((await expectOk(app.invoke('get_time_blocks', { date: todayKey() }))).length, 600);
  });
});

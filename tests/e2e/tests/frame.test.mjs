// The interface's frame in the real window: the loading screen, the sidebar's tabs, the
// theme and its survival across a restart, the command palette, and the header's badges
// for days written through the program's own commands.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { expectOk, startApp, waitFor } from '../harness.mjs';

const pad2 = (n) => String(n).padStart(2, '0');
const dateKey = (d) => `${d.getFullYear()}-${pad2(d.getMonth() + 1)}-${pad2(d.getDate())}`;
const WEEKDAYS = ['일', '월', '화', '수', '목', '금', '토'];
const headerDate = (d) => `${d.getFullYear()}. ${d.getMonth() + 1}. ${d.getDate()} (${WEEKDAYS[d.getDay()]})`;

const NAV = [
  ['planner', '플래너'],
  ['archive', '보관함'],
  ['trash', '휴지통'],
  ['stats', '통계'],
  ['settings', '설정'],
];

const PALETTE_INPUT = 'input[placeholder="명령 검색..."]';

async function press(page, key, modifier) {
  if (modifier) await page.keyboard.down(modifier);
  await page.keyboard.press(key);
  if (modifier) await page.keyboard.up(modifier);
}

function activeTab(page) {
  return page.$$eval('.sidebar-nav .sidebar-btn.active', (buttons) => buttons.map((b) => b.getAttribute('aria-label')));
}

async function waitForActiveTab(page, label) {
  await waitFor(async () => JSON.stringify(await activeTab(page)) === JSON.stringify([label]), {
    what: `the tab "${label}" to be the only active one`,
  });
}

function headerBadges(page) {
  return page.$$eval('.app-header .badge', (badges) => badges.map((b) => [b.textContent, b.className]));
}

function headerDateText(page) {
  return page.$eval('.app-header span', (el) => el.textContent);
}

function paletteRows(page) {
  return page.$$eval('[role="option"]', (rows) =>
    rows.map((row) => [...row.children].map((c) => c.textContent)),
  );
}

async function openPalette(page) {
  await press(page, 'k', 'Control');
  await page.waitForSelector(PALETTE_INPUT);
  await page.waitForFunction((sel) => document.activeElement === document.querySelector(sel), {}, PALETTE_INPUT);
}

async function typeQuery(page, query, expectedRows) {
  await page.$eval(PALETTE_INPUT, (input) => input.select());
  await page.keyboard.press('Backspace');
  await page.keyboard.type(query);
  await waitFor(
    async () => (await page.$eval(PALETTE_INPUT, (input) => input.value)) === query,
    { what: `the query "${query}"` },
  );
  if (expectedRows !== undefined) {
    await waitFor(async () => JSON.stringify(await paletteRows(page)) === JSON.stringify(expectedRows), {
      what: `the palette's rows for "${query}"`,
    }).catch(async (error) => {
      assert.deepEqual(await paletteRows(page), expectedRows, error.message);
    });
  }
}

function themeState(page) {
  return page.evaluate(() => ({
    attribute: document.documentElement.getAttribute('data-theme'),
    stored: localStorage.getItem('quelmora-theme'),
    icon: document.querySelector('button[aria-label="테마 전환"] svg').getAttribute('class'),
    background: getComputedStyle(document.body).backgroundColor,
  }));
}

async function clickTheme(page, expectedAttribute) {
  await page.click('button[aria-label="테마 전환"]');
  await page.waitForFunction(
    (want) => document.documentElement.getAttribute('data-theme') === want,
    {},
    expectedAttribute,
  );
  return themeState(page);
}

function priorityRows(texts) {
  return texts.map(([text, done], i) => ({ id: `frame-p${i}`, text, done, sort_order: i }));
}

function blocks(spans) {
  return spans.map(([startSlot, endSlot], i) => ({
    id: `frame-b${i}`,
    startSlot,
    endSlot,
    title: `Block ${i}`,
    category: 'work',
  }));
}

describe('the interface frame in the real window', () => {
  let app;
  let page;
  let lightBackground;
  let darkBackground;

  before(async () => {
    app = await startApp();
    page = app.page;
  });

  after(async () => {
    await app?.dispose();
  });

  test('the loading screen shows "Quelmora" and "로딩 중..." without the stored theme, then the frame takes over', async () => {
    // The screen lasts only for the first loads' round trips, too short to catch by
    // polling; an observer installed before the page's own script records every stage.
    const { identifier } = await page.evaluateOnNewDocument(() => {
      window.e2eFrameStages = [];
      const record = () => {
        const root = document.getElementById('root');
        if (!root || root.childElementCount === 0) return;
        const stage = {
          loadingScreen: root.textContent === 'Quelmora로딩 중...',
          shell: root.querySelector(':scope > .app-shell') !== null,
          sidebar: root.querySelector('.app-sidebar') !== null,
          main: root.querySelector('.app-shell > .app-main') !== null,
          theme: document.documentElement.getAttribute('data-theme'),
        };
        const last = window.e2eFrameStages[window.e2eFrameStages.length - 1];
        if (JSON.stringify(last) !== JSON.stringify(stage)) window.e2eFrameStages.push(stage);
      };
      new MutationObserver(record).observe(document, {
        childList: true,
        subtree: true,
        characterData: true,
        attributes: true,
        attributeFilter: ['data-theme'],
      });
    });
    try {
      await page.evaluate(() => localStorage.setItem('quelmora-theme', 'dark'));
      await page.reload();
      await app.waitForInterface();
      await page.waitForFunction(() => document.documentElement.getAttribute('data-theme') === 'dark');
      const stages = await page.evaluate(() => window.e2eFrameStages);

      assert.deepEqual(stages[0], { loadingScreen: true, shell: false, sidebar: false, main: false, theme: null });
      for (const stage of stages.filter((s) => s.loadingScreen)) {
        assert.deepEqual(stage, stages[0], 'no sidebar and no stored theme while loading');
      }
      const firstFrame = stages.findIndex((s) => s.shell);
      assert.ok(firstFrame > 0, JSON.stringify(stages));
      assert.ok(stages.slice(firstFrame).every((s) => !s.loadingScreen), 'the loading screen never comes back');
      assert.deepEqual(stages.at(-1), { loadingScreen: false, shell: true, sidebar: true, main: true, theme: 'dark' });

      const layout = await page.evaluate(() => {
        const shell = document.querySelector('#root > .app-shell');
        return {
          children: [...shell.children].slice(0, 2).map((c) => c.className),
          mainFirst: shell.querySelector('.app-main').firstElementChild.className,
          shellHeight: shell.getBoundingClientRect().height,
          innerHeight: window.innerHeight,
          title: document.title,
          lang: document.documentElement.lang,
        };
      });
      assert.deepEqual(layout.children, ['app-sidebar', 'app-main']);
      assert.equal(layout.mainFirst, 'app-header');
      assert.equal(layout.shellHeight, layout.innerHeight, 'the frame fills the window\'s height');
      assert.equal(layout.title, 'Quelmora');
      assert.equal(layout.lang, 'ko');
    } finally {
      await page.removeScriptToEvaluateOnNewDocument(identifier);
      await page.evaluate(() => localStorage.removeItem('quelmora-theme'));
      await page.reload();
      await app.waitForInterface();
    }
  });

  test('the five tabs switch the view; "플래너" and the shortcuts come back to today\'s planner', async () => {
    const today = new Date();
    await waitForActiveTab(page, '플래너');
    assert.equal(await headerDateText(page), headerDate(today));
    assert.deepEqual(
      await page.$$eval('.sidebar-nav .sidebar-btn', (buttons) => buttons.map((b) => b.getAttribute('title'))),
      NAV.map(([, label]) => label),
    );

    for (const [key, label] of NAV) {
      await page.click(`.sidebar-nav button[aria-label="${label}"]`);
      await waitForActiveTab(page, label);
      const planner = key === 'planner';
      await page.waitForSelector('.app-main > .planner-grid', { hidden: !planner });
      assert.equal(await page.$eval('.app-main', (m) => m.firstElementChild.className), 'app-header');
    }

    // Another date is only viewed; the planner button returns to today's date.
    await press(page, '1', 'Control');
    await waitForActiveTab(page, '플래너');
    await page.click('button[aria-label="이전 달"]');
    const firstOfLastMonth = new Date(today.getFullYear(), today.getMonth() - 1, 1);
    await waitFor(async () => (await headerDateText(page)) === headerDate(firstOfLastMonth), {
      what: 'the header on the first of last month',
    });
    assert.deepEqual(await headerBadges(page), [['조회 전용', 'badge badge-warning']]);

    await press(page, '2', 'Control');
    await waitForActiveTab(page, '통계');
    await page.waitForSelector('.planner-grid', { hidden: true });
    assert.equal(await headerDateText(page), headerDate(firstOfLastMonth), 'a tab change keeps the viewed date');

    await page.click('.sidebar-nav button[aria-label="플래너"]');
    await waitForActiveTab(page, '플래너');
    await waitFor(async () => (await headerDateText(page)) === headerDate(new Date()), { what: 'today in the header' });
    await page.waitForSelector('.app-main > .planner-grid');
    assert.deepEqual(await headerBadges(page), []);
  });

  test('Ctrl+K opens the palette; typing filters commands and board items; "결과 없음"; Escape and Ctrl+K close it', async () => {
    await expectOk(app.invoke('add_brain_dump_item', { text: '통계 자료 모으기', description: '' }));
    await expectOk(app.invoke('add_brain_dump_item', { text: 'Notes', description: '주간 통계 메모' }));
    await expectOk(app.invoke('add_kanban_item', { text: '월간 통계 보고', column: 'ready', description: '' }));
    await expectOk(app.invoke('add_kanban_item', { text: 'Plain card', column: 'backlog', description: '통계 설명' }));
    // The boards are read once per page start.
    await page.reload();
    await app.waitForInterface();

    await openPalette(page);
    assert.deepEqual(await paletteRows(page), [
      ['오늘로 이동', '플래너'],
      ['새 타임블록', 'Ctrl+N'],
      ['통계'],
      ['플래너'],
    ]);

    await typeQuery(page, '통계', [
      ['통계'],
      ['통계 자료 모으기', 'Brain Dump'],
      ['Notes', 'Brain Dump'],
      ['월간 통계 보고', 'Kanban'],
    ]);
    await typeQuery(page, '오늘', [['오늘로 이동', '플래너']]);
    await typeQuery(page, 'zzz-없는-말', []);
    assert.equal(await page.$eval('[role="listbox"]', (l) => l.textContent), '결과 없음');
    await typeQuery(page, '   ', [
      ['오늘로 이동', '플래너'],
      ['새 타임블록', 'Ctrl+N'],
      ['통계'],
      ['플래너'],
    ]);

    await page.keyboard.press('Escape');
    await page.waitForSelector(PALETTE_INPUT, { hidden: true });

    await openPalette(page);
    assert.equal(await page.$eval(PALETTE_INPUT, (input) => input.value), '', 'each opening starts empty');
    await press(page, 'k', 'Control');
    await page.waitForSelector(PALETTE_INPUT, { hidden: true });

    // Enter runs the selected row: "통계" switches the tab and closes the palette.
    await openPalette(page);
    await typeQuery(page, '통계');
    await page.waitForFunction(() => document.querySelector('[role="option"]')?.getAttribute('aria-selected') === 'true');
    await page.keyboard.press('Enter');
    await page.waitForSelector(PALETTE_INPUT, { hidden: true });
    await waitForActiveTab(page, '통계');

    await page.click('.sidebar-nav button[aria-label="플래너"]');
    await waitForActiveTab(page, '플래너');
  });

  test('the divider drags the left column between 200 px and 65 % of the window; the reset button restores 260 px', async () => {
    const columns = () => page.$eval('.planner-grid', (grid) => grid.style.gridTemplateColumns);
    const stored = () => page.evaluate(() => localStorage.getItem('quelmora-left-width'));
    const drag = async (toX) => {
      const box = await (await page.$('.resize-handle')).boundingBox();
      const from = { x: box.x + box.width / 2, y: box.y + box.height / 2 };
      await page.mouse.move(from.x, from.y);
      await page.mouse.down();
      await page.mouse.move(toX, from.y, { steps: 8 });
      await page.mouse.up();
    };
    assert.equal(await columns(), '260px auto minmax(200px, 1fr) minmax(300px, 1.2fr)');
    assert.equal(await stored(), null);
    const limit = Math.floor((await page.evaluate(() => window.innerWidth)) * 0.65);

    await drag(1190);
    await waitFor(async () => (await stored()) === String(limit), { what: `the width ${limit} stored` });
    assert.match(await columns(), new RegExp(`^${limit}px auto`));

    await drag(5);
    await waitFor(async () => (await stored()) === '200', { what: 'the width 200 stored' });
    assert.match(await columns(), /^200px auto/);

    await page.click('button[aria-label="레이아웃 초기화"]');
    await waitFor(async () => (await stored()) === null, { what: 'the stored width removed' });
    assert.match(await columns(), /^260px auto/);
  });

  test('the header\'s badges follow today\'s priorities and time blocks written through the commands', async () => {
    const today = await page.evaluate(() => {
      const d = new Date();
      return `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, '0')}-${String(d.getDate()).padStart(2, '0')}`;
    });
    const cases = [
      {
        name: 'two of three rows with text, one done; 90 minutes',
        priorities: [['Write report', true], ['Call bank', false], ['', false]],
        spans: [[10, 13]],
        badges: [['달성률 50%', 'badge badge-secondary'], ['1h30m 예정', 'badge badge-secondary']],
      },
      {
        name: 'every row with text done; 30 minutes',
        priorities: [['Write report', true], [' ', true], ['', false]],
        spans: [[20, 21]],
        badges: [['달성률 100%', 'badge badge-success'], ['30m 예정', 'badge badge-secondary']],
      },
      {
        name: 'only empty rows; two blocks of exactly 480 minutes',
        priorities: [['', true], ['', false]],
        spans: [[0, 6], [20, 30]],
        badges: [['8h 예정', 'badge badge-secondary']],
      },
      {
        name: 'one third done; 510 minutes',
        priorities: [['a', true], ['b', false], ['c', false]],
        spans: [[0, 17]],
        badges: [['달성률 33%', 'badge badge-secondary'], ['8h30m 예정', 'badge badge-danger']],
      },
      { name: 'nothing planned', priorities: [], spans: [], badges: [] },
    ];

    for (const c of cases) {
      for (const old of await expectOk(app.invoke('get_time_blocks', { date: today }))) {
        await expectOk(app.invoke('delete_time_block', { id: old.id }));
      }
      await expectOk(app.invoke('save_priorities', { date: today, priorities: priorityRows(c.priorities) }));
      for (const block of blocks(c.spans)) await expectOk(app.invoke('save_time_block', { date: today, block }));

      // The logo's "오늘로 이동" reloads today's day into the store.
      await page.click('.sidebar-logo');
      await waitFor(async () => JSON.stringify(await headerBadges(page)) === JSON.stringify(c.badges), {
        what: `the badges for ${c.name}`,
      }).catch(async (error) => {
        assert.deepEqual(await headerBadges(page), c.badges, `${c.name}: ${error.message}`);
      });
    }

    // A day as it would be mid-morning, for the screenshots that follow.
    await expectOk(
      app.invoke('save_priorities', {
        date: today,
        priorities: priorityRows([['주간 보고서 마무리', true], ['치과 예약', false], ['운동 30분', false]]),
      }),
    );
    for (const block of blocks([[10, 14], [18, 20]])) await expectOk(app.invoke('save_time_block', { date: today, block }));
    await page.click('.sidebar-logo');
    await waitFor(async () => (await headerBadges(page)).length === 2, { what: 'the badges of the sample day' });
  });

  test('the theme button cycles light → dark → system → light on the root and in local storage (screenshots)', async () => {
    const start = await themeState(page);
    assert.equal(start.attribute, null);
    assert.equal(start.stored, 'system');
    assert.equal(await page.evaluate(() => matchMedia('(prefers-color-scheme: dark)').matches), false);
    assert.match(start.icon, /lucide-moon/);

    const light = await clickTheme(page, 'light');
    assert.deepEqual([light.attribute, light.stored], ['light', 'light']);
    assert.match(light.icon, /lucide-moon/);
    lightBackground = light.background;
    await app.screenshot('frame-light');

    const dark = await clickTheme(page, 'dark');
    assert.deepEqual([dark.attribute, dark.stored], ['dark', 'dark']);
    assert.match(dark.icon, /lucide-sun/);
    assert.notEqual(dark.background, lightBackground, 'the dark colours apply');
    darkBackground = dark.background;
    assert.equal(
      await page.$eval('.sidebar-nav .sidebar-btn.active', (b) => getComputedStyle(b).backgroundColor),
      'rgb(253, 240, 235)',
      'the accent family keeps its light values',
    );
    await app.screenshot('frame-dark');

    const system = await clickTheme(page, null);
    assert.deepEqual([system.attribute, system.stored], [null, 'system']);
    assert.match(system.icon, /lucide-moon/);
    assert.equal(system.background, lightBackground, 'the system here prefers light');

    const again = await clickTheme(page, 'light');
    assert.deepEqual([again.attribute, again.stored], ['light', 'light']);
  });

  test('the chosen theme and the day written before start are there after a restart', async () => {
    for (let i = 0; i < 3 && (await themeState(page)).attribute !== 'dark'; i += 1) {
      await page.click('button[aria-label="테마 전환"]');
    }
    await page.waitForFunction(() => localStorage.getItem('quelmora-theme') === 'dark');

    const first = app;
    assert.equal(await first.quit(), 0);

    // Written with quelmora-invoke while the program is not running.
    const today = dateKey(new Date());
    const before = await first.readDatabase('get_time_blocks', { date: today });
    assert.equal(before.ok, true, before.error);
    for (const old of before.value) {
      assert.equal((await first.readDatabase('delete_time_block', { id: old.id })).ok, true);
    }
    const saved = await first.readDatabase('save_priorities', {
      date: today,
      priorities: priorityRows([['시작 전에 쓴 일', true], ['', false]]),
    });
    assert.equal(saved.ok, true, saved.error);
    const block = blocks([[12, 16]])[0];
    assert.equal((await first.readDatabase('save_time_block', { date: today, block })).ok, true);

    await first.dispose({ keepFolder: true });
    app = await startApp({ dir: first.dir });
    page = app.page;
    await page.waitForSelector('.app-sidebar');

    const state = await themeState(page);
    assert.deepEqual([state.attribute, state.stored], ['dark', 'dark']);
    assert.match(state.icon, /lucide-sun/);
    if (darkBackground) assert.equal(state.background, darkBackground);
    await waitFor(async () => (await headerBadges(page)).length === 2, { what: 'the badges after the restart' });
    assert.deepEqual(await headerBadges(page), [
      ['달성률 100%', 'badge badge-success'],
      ['2h 예정', 'badge badge-secondary'],
    ]);
    await app.screenshot('frame-dark-after-restart');
  });
});

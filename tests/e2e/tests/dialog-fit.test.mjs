// Every dialog of the page stays inside the window at its usual size and at its smallest:
// a card or note with a long description, or with many attachments, keeps its heading and
// its buttons in view, its description and its attachments scroll inside the dialog, and a
// real click on "저장" where it is drawn saves.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';
import { centreOf, expectOk, startApp, waitFor } from '../harness.mjs';
import { clickButtonIn } from '../workCycles.mjs';

const pad2 = (n) => String(n).padStart(2, '0');
const dateKey = (d) => `${d.getFullYear()}-${pad2(d.getMonth() + 1)}-${pad2(d.getDate())}`;

const SIZES = [
  [1200, 800],
  [900, 600],
];

// Sixty short sections and a footnote: about 3,700 px of rendered text.
const LONG_DESCRIPTION = [
  ...Array.from({ length: 60 }, (_, i) => `## 구간 ${i + 1}\n\n짧은 내용 ${i + 1}.`),
  '마지막 문장[^1]',
  '[^1]: 각주의 내용.',
].join('\n\n');

const CARD = 'long card';
const LINKED = 'card with a link';
const LINKED_DESCRIPTION = '자세한 내용은 [안내 문서](https://example.com/guide)를 보세요.';
const NOTE = 'long note';

// Items with many attachments and the long description besides. Stored names need no
// file behind them for the list to show them.
const ATTACHED = [
  { kind: 'card', count: 17, column: 'inProgress' },
  { kind: 'card', count: 60, column: 'review' },
  { kind: 'note', count: 60 },
];
const attachedTitle = ({ kind, count }) => `${kind} with ${count} attachments`;
const storedNames = (count) => JSON.stringify(Array.from({ length: count }, (_, i) => `1700000000${i}_첨부 파일 ${i + 1}.pdf`));

// Each case starts with no dialog open (a failed case may leave one), at the given size.
async function setSize(page, [width, height]) {
  if (await page.$('.block-overlay')) {
    await page.reload();
    await page.waitForSelector('.kanban-col[data-column="ready"] .kanban-item');
  }
  await page.setViewport({ width, height });
  await page.waitForFunction((w, h) => innerWidth === w && innerHeight === h, {}, width, height);
}

// Where the open dialog lies, with its buttons, against the window, once its opening
// animation (which draws it scaled down) is over.
async function dialogFigures(page, selector = '.block-modal') {
  await page.waitForFunction((sel) => document.querySelector(sel).getAnimations().every((a) => a.playState === 'finished'), {}, selector);
  return page.$eval(selector, (box) => {
    const rect = (e) => e.getBoundingClientRect();
    const inView = (r) => r.top >= 0 && r.left >= 0 && r.bottom <= innerHeight && r.right <= innerWidth;
    const outer = rect(box);
    const buttons = [...box.querySelectorAll('button')]
      .filter((b) => b.getClientRects().length > 0)
      .map((b) => {
        const r = rect(b);
        const hit = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2);
        return {
          text: b.textContent || b.getAttribute('aria-label'),
          y: Math.round(r.top),
          inView: inView(r),
          onTop: hit !== null && b.contains(hit),
          inList: b.closest('.attachment-list-rows') !== null,
        };
      });
    const description = box.querySelector('.item-dialog-description');
    const rows = box.querySelector('.attachment-list-rows');
    return {
      height: Math.round(outer.height),
      top: Math.round(outer.top),
      bottom: Math.round(outer.bottom),
      inView: inView(outer),
      window: [innerWidth, innerHeight],
      pageScrolls: document.scrollingElement.scrollHeight > innerHeight,
      buttons,
      description: description && { scrollHeight: description.scrollHeight, clientHeight: description.clientHeight },
      attachments: {
        count: box.querySelectorAll('[data-attachment]').length,
        scrollHeight: rows?.scrollHeight ?? 0,
        clientHeight: rows?.clientHeight ?? 0,
        inView: rows !== null && inView(rect(rows)),
      },
    };
  });
}

function assertFits(figures, what) {
  assert.ok(figures.inView, `${what}: the dialog lies at ${figures.top}..${figures.bottom}, outside the window ${figures.window}`);
  assert.equal(figures.pageScrolls, false, `${what}: the window scrolls`);
  // The rows of a long attachment list scroll inside it: their buttons may lie beyond it.
  const outside = figures.buttons.filter((b) => !b.inList && (!b.inView || !b.onTop)).map((b) => `${b.text}@${b.y}`);
  assert.deepEqual(outside, [], `${what}: buttons out of view or covered`);
}

const buttonCentre = (page, label) =>
  page.$eval(
    '.block-modal',
    (box, wanted) => {
      const button = [...box.querySelectorAll('button')].find((b) => b.textContent === wanted);
      const r = button.getBoundingClientRect();
      return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
    },
    label,
  );

// A real click where the button is drawn.
async function clickButton(page, label) {
  const { x, y } = await buttonCentre(page, label);
  await page.mouse.click(x, y);
}

const dialogGone = (page) => page.waitForFunction(() => !document.querySelector('.block-overlay'), { polling: 'mutation' });

async function openItem(page, selector) {
  await page.$eval(selector, (item) => item.scrollIntoView({ block: 'center' }));
  const at = await centreOf(page, selector);
  await page.mouse.click(at.x, at.y);
  await page.waitForSelector('.block-modal .markdown-body .footnotes');
}

describe('dialogs inside the window', () => {
  let app;
  let page;

  before(async () => {
    app = await startApp();
    page = app.page;
    await expectOk(app.invoke('add_kanban_item', { text: CARD, column: 'ready', description: LONG_DESCRIPTION }));
    await expectOk(app.invoke('add_brain_dump_item', { text: NOTE, description: LONG_DESCRIPTION }));
    await expectOk(app.invoke('add_kanban_item', { text: LINKED, column: 'done', description: LINKED_DESCRIPTION }));
    for (const item of ATTACHED) {
      const text = attachedTitle(item);
      if (item.kind === 'card') {
        const card = await expectOk(app.invoke('add_kanban_item', { text, column: item.column, description: LONG_DESCRIPTION }));
        await expectOk(app.invoke('update_kanban_attachments', { id: card.id, attachments: storedNames(item.count) }));
        item.selector = `.kanban-col[data-column="${item.column}"] .kanban-item`;
      } else {
        const note = await expectOk(app.invoke('add_brain_dump_item', { text, description: LONG_DESCRIPTION }));
        await expectOk(app.invoke('update_brain_dump_attachments', { id: note.id, attachments: storedNames(item.count) }));
        item.selector = `[data-brain-dump-id="${note.id}"] div[style*="cursor: pointer"]`;
      }
    }
    await page.reload();
    await app.waitForInterface();
    await page.waitForSelector('.kanban-col[data-column="ready"] .kanban-item');
  });

  after(async () => {
    await app?.dispose();
  });

  for (const size of SIZES) {
    const at = size.join(' × ');

    test(`${at}: a card with a long description keeps "저장" in view; its description scrolls; a real click saves`, async (t) => {
      await setSize(page, size);
      await openItem(page, '.kanban-col[data-column="ready"] .kanban-item');
      const preview = await dialogFigures(page);
      t.diagnostic(`card dialog at ${at}: height ${preview.height}, "저장" at y ${preview.buttons.find((b) => b.text === '저장').y}`);
      await app.screenshot(`dialog-long-card-${size.join('x')}`);
      assertFits(preview, 'the card in preview');
      assert.ok(preview.description.scrollHeight > preview.description.clientHeight, 'the description does not scroll');
      await clickButton(page, '편집');
      await page.waitForSelector('.block-modal textarea');
      assertFits(await dialogFigures(page), 'the card in edit mode');
      await clickButton(page, '미리보기');
      await page.waitForSelector('.block-modal .markdown-body');
      await page.type('.block-modal [data-item-title]', ` ${size[0]}`);
      const title = await page.$eval('.block-modal [data-item-title]', (field) => field.value);
      await clickButton(page, '저장');
      await dialogGone(page);
      await waitFor(async () => (await expectOk(app.readDatabase('get_kanban_items'))).ready.some((c) => c.text === title), {
        what: 'the saved title in the database',
      });
    });

    test(`${at}: a note with a long description, in preview and in edit mode`, async () => {
      await setSize(page, size);
      await openItem(page, '[data-brain-dump-id] div[style*="cursor: pointer"]');
      const preview = await dialogFigures(page);
      assertFits(preview, 'the note in preview');
      assert.ok(preview.description.scrollHeight > preview.description.clientHeight, 'the description does not scroll');
      await clickButton(page, '편집');
      await page.waitForSelector('.block-modal textarea');
      assertFits(await dialogFigures(page), 'the note in edit mode');
      await clickButton(page, '취소');
      await dialogGone(page);
    });

    for (const item of ATTACHED) {
      test(`${at}: a ${attachedTitle(item)} and a long description keeps "저장" in view; the list scrolls inside the dialog`, async (t) => {
        await setSize(page, size);
        await openItem(page, item.selector);
        const figures = await dialogFigures(page);
        t.diagnostic(`${attachedTitle(item)} at ${at}: height ${figures.height}, "저장" at y ${figures.buttons.find((b) => b.text === '저장').y}`);
        await app.screenshot(`dialog-${item.kind}-${item.count}-attachments-${size.join('x')}`);
        assertFits(figures, attachedTitle(item));
        assert.equal(figures.attachments.count, item.count, 'the attachments listed');
        assert.ok(figures.attachments.inView, 'the attachment list lies outside the window');
        assert.ok(figures.attachments.scrollHeight > figures.attachments.clientHeight, 'the attachment list does not scroll');
        assert.ok(figures.attachments.clientHeight >= 20, `the attachment list shows ${figures.attachments.clientHeight} px`);
        // Its last entry can be scrolled to within the list, and its cross takes a click there.
        await page.$eval('.block-modal .attachment-list-rows', (rows) => {
          rows.scrollTop = rows.scrollHeight;
        });
        const last = await dialogFigures(page);
        const cross = last.buttons.filter((b) => b.inList).at(-1);
        assert.ok(cross.inView && cross.onTop, `the last entry's cross at y ${cross.y} cannot be clicked`);
        assertFits(last, `${attachedTitle(item)} scrolled to its last entry`);
        await clickButton(page, '취소');
        await dialogGone(page);
      });
    }

    test(`${at}: the add dialogs, the block editor and the palette`, async () => {
      await setSize(page, size);
      for (const [what, container] of [
        ['a new note', '[data-brain-dump-drop]'],
        ['a new card', '.kanban-col[data-column="ready"]'],
      ]) {
        await clickButtonIn(page, container, '추가');
        await page.waitForSelector('.block-modal [data-item-title]');
        assertFits(await dialogFigures(page), what);
        await clickButton(page, '취소');
        await dialogGone(page);
      }

      await page.$eval('[data-slot="10"]', (row) => row.scrollIntoView({ block: 'center' }));
      const row = await centreOf(page, '[data-slot="10"]', 40);
      await page.mouse.click(row.x, row.y, { count: 2 });
      await page.waitForSelector('.block-modal #time-block-title');
      assertFits(await dialogFigures(page), 'the block editor');
      await clickButton(page, '취소');
      await dialogGone(page);

      await page.keyboard.down('Control');
      await page.keyboard.press('k');
      await page.keyboard.up('Control');
      await page.waitForSelector('[role="dialog"][aria-label="명령 팔레트"]');
      assertFits(await dialogFigures(page, '[role="dialog"][aria-label="명령 팔레트"]'), 'the palette');
      await page.keyboard.press('Escape');
      await dialogGone(page);
    });
  }

  // The preview's link is one stop of Tab like any: the buttons after it stay in reach.
  test('Tab in a card\'s preview goes through its link to every button and back to the title', async () => {
    await setSize(page, SIZES[0]);
    const card = '.kanban-col[data-column="done"] .kanban-item';
    await page.$eval(card, (item) => item.scrollIntoView({ block: 'center' }));
    const at = await centreOf(page, card);
    await page.mouse.click(at.x, at.y);
    await page.waitForSelector('.block-modal .markdown-body a[href]');
    await page.focus('.block-modal [data-item-title]');
    const focused = () =>
      page.evaluate(() => {
        const e = document.activeElement;
        if (!e?.closest('.block-modal')) return `outside the dialog: ${e?.tagName}`;
        return e.matches('[data-item-title]') ? 'title' : e.textContent.trim();
      });
    const forward = [];
    for (let i = 0; i < 9; i += 1) {
      await page.keyboard.press('Tab');
      forward.push(await focused());
    }
    assert.deepEqual(forward, ['편집', '미리보기', '안내 문서', '파일 첨부', '보관', '휴지통', '취소', '저장', 'title']);
    const backward = [];
    for (let i = 0; i < 9; i += 1) {
      await page.keyboard.down('Shift');
      await page.keyboard.press('Tab');
      await page.keyboard.up('Shift');
      backward.push(await focused());
    }
    assert.deepEqual(backward, ['저장', '취소', '휴지통', '보관', '파일 첨부', '안내 문서', '미리보기', '편집', 'title']);
    await clickButton(page, '취소');
    await dialogGone(page);
  });

  test('the carry-over dialog at 900 × 600', async () => {
    await setSize(page, [900, 600]);
    const yesterday = new Date();
    yesterday.setDate(yesterday.getDate() - 1);
    await expectOk(
      app.invoke('save_priorities', {
        date: dateKey(yesterday),
        priorities: ['가', '나', '다', '라', '마'].map((text, i) => ({ id: `y${i}`, text: `${text} 어제 남은 일`, done: false })),
      }),
    );
    await page.reload();
    await app.waitForInterface();
    await page.waitForFunction(() => innerWidth === 900 && innerHeight === 600);
    await page.waitForSelector('.block-modal input[type="checkbox"]');
    assertFits(await dialogFigures(page), 'the carry-over dialog');
    await clickButton(page, '건너뛰기');
    await dialogGone(page);
  });
});

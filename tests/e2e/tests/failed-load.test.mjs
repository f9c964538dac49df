// A database whose pages are damaged: the day or the boards cannot be read at start-up.
// The window must say so, in Korean and with the cause, where the rows would be, and give
// nothing to type into that would be written over the damaged file; "다시 시도" reads the
// file as it is then, a good one copied back over the damaged one or renamed into place.
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import fs from 'node:fs/promises';
import path from 'node:path';
import { describe, it } from 'node:test';
import { promisify } from 'node:util';
import { centreOf, launchApp, makeAppFolder } from '../harness.mjs';

const run = promisify(execFile);

const pad2 = (n) => String(n).padStart(2, '0');
const dateKey = (d) => `${d.getFullYear()}-${pad2(d.getMonth() + 1)}-${pad2(d.getDate())}`;

const CAUSE = '데이터 파일이 손상되었습니다 (database disk image is malformed)';
const DAY_FAILED = '이 날의 데이터를 불러오지 못했습니다';
const BOARDS_FAILED = '보드를 불러오지 못했습니다';
const CARDS = 30;

async function invokeIn(dir, command, args) {
  const { stdout } = await run(path.join(dir, 'tools', 'quelmora-invoke'), [path.join(dir, 'app', 'data'), command, JSON.stringify(args)]);
  assert.match(stdout.trim(), /^ok /, `${command}: ${stdout}`);
}

const sql = async (db, statement) => (await run('sqlite3', [db, statement])).stdout.trim();

// A folder whose database holds today's priorities, 30 cards and a note, every change
// checkpointed into the file, and then the pages of the given tables (with their
// indexes) overwritten with zeros. Answers the folder and how to put the good file back:
// "copy" copies it over the damaged one (the same file, written in place, as cp does),
// "rename" renames a copy of it into place (another file at the path).
async function damagedFolder(tables) {
  const dir = await makeAppFolder();
  const today = dateKey(new Date());
  await invokeIn(dir, 'save_priorities', {
    date: today,
    priorities: [{ id: 'p1', text: '손상 전 우선순위', done: false }],
  });
  for (let i = 1; i <= CARDS; i += 1) {
    await invokeIn(dir, 'add_kanban_item', { text: `카드 ${i}`, column: 'ready', description: '설명 '.repeat(200) });
  }
  await invokeIn(dir, 'add_brain_dump_item', { text: '손상 전 메모', description: '' });
  const db = path.join(dir, 'app', 'data', 'quelmora.db');
  await sql(db, 'PRAGMA wal_checkpoint(TRUNCATE);');
  const pageSize = Number(await sql(db, 'PRAGMA page_size;'));
  const names = tables.map((t) => `'${t}'`).join(',');
  const pages = (await sql(db, `SELECT rootpage FROM sqlite_master WHERE tbl_name IN (${names}) AND rootpage > 0;`))
    .split('\n')
    .map(Number);
  assert.ok(pages.length >= tables.length, `pages of ${tables}: ${pages}`);
  const backup = path.join(dir, 'quelmora-backup.db');
  await fs.copyFile(db, backup);
  await writePages(db, pages, pageSize, () => Buffer.alloc(pageSize));
  const putBack = {
    copy: async () => {
      const before = (await fs.stat(db)).ino;
      await run('cp', [backup, db]);
      assert.equal((await fs.stat(db)).ino, before, 'cp wrote over the damaged file in place');
    },
    rename: async () => {
      const beside = `${db}.good`;
      await fs.copyFile(backup, beside);
      await fs.rename(beside, db);
    },
  };
  return { dir, putBack };
}

async function writePages(db, pages, pageSize, bytes) {
  const handle = await fs.open(db, 'r+');
  try {
    for (const page of pages) {
      await handle.write(bytes(), 0, pageSize, (page - 1) * pageSize);
    }
  } finally {
    await handle.close();
  }
}

// What the window shows where the rows would be.
function panels(page) {
  return page.evaluate(() => {
    const failureIn = (panel) => {
      const failure = panel?.querySelector('[data-load-failure]');
      return failure ? failure.innerText.split('\n').map((l) => l.trim()).filter(Boolean) : null;
    };
    const titled = (title) => [...document.querySelectorAll('.section-title')].find((t) => t.textContent.trim() === title)?.parentElement;
    return {
      priorities: failureIn(titled('Top priorities')),
      timeBox: failureIn(document.querySelector('.time-box')),
      brainDump: failureIn(titled('Brain dump')),
      kanban: failureIn(titled('Kanban')),
      fields: [...document.querySelectorAll('.app-main textarea, .app-main input')].map((f) => f.placeholder || f.type),
      slots: document.querySelectorAll('[data-slot]').length,
      // The ready column's count: its list draws only the cards in view.
      cards: Number(document.querySelector('.kanban-col[data-column="ready"]')?.firstElementChild.lastElementChild.textContent ?? 0),
      priorityTexts: [...document.querySelectorAll('.priority-row textarea')].map((t) => t.value),
    };
  });
}

// A real click on the "다시 시도" inside the panel whose failure is found by `selector`.
async function clickRetry(page, selector) {
  const at = await centreOf(page, `${selector} [data-load-failure] .load-failure-retry`);
  await page.mouse.click(at.x, at.y);
}

describe('a damaged database at start-up', () => {
  for (const way of ['copy', 'rename']) {
    it(`shows the day's failure in place of the priorities and the time box, nothing to type in, until a retry reads the good file put back (${way})`, async () => {
      const { dir, putBack } = await damagedFolder(['priorities']);
      const app = await launchApp({ dir });
      try {
        await app.waitForInterface();
        await app.page.waitForSelector('.time-box');
        const shown = await panels(app.page);
        await app.screenshot(`failed-load-day-${way}`);
        assert.deepEqual(shown.priorities, [DAY_FAILED, CAUSE, '다시 시도']);
        assert.deepEqual(shown.timeBox, [DAY_FAILED, CAUSE, '다시 시도']);
        assert.deepEqual(shown.fields, [], 'fields of the planner that could be typed in');
        assert.equal(shown.slots, 0);
        // The boards were readable and show all their cards.
        assert.equal(shown.brainDump, null);
        assert.equal(shown.cards, CARDS);

        await putBack[way]();
        await clickRetry(app.page, '.planner-col:first-child');
        await app.page.waitForFunction(() => document.querySelector('.priority-row textarea')?.value === '손상 전 우선순위', { timeout: 20000 });
        const after = await panels(app.page);
        assert.equal(after.priorities, null);
        assert.equal(after.timeBox, null);
        assert.equal(after.slots, 46);
        assert.equal(await app.quit(), 0);
      } finally {
        await app.dispose();
      }
    });

    it(`shows the boards' failure in place of the notes and the columns, with no add button, until a retry reads the good file put back (${way})`, async () => {
      const { dir, putBack } = await damagedFolder(['brain_dump']);
      const app = await launchApp({ dir });
      try {
        await app.waitForInterface();
        await app.page.waitForSelector('.time-box');
        const shown = await panels(app.page);
        await app.screenshot(`failed-load-boards-${way}`);
        assert.deepEqual(shown.brainDump, [BOARDS_FAILED, CAUSE, '다시 시도']);
        assert.deepEqual(shown.kanban, [BOARDS_FAILED, CAUSE, '다시 시도']);
        assert.equal(shown.cards, 0);
        const adds = await app.page.$$eval('[data-load-failure]', (failures) =>
          failures.map((f) => f.closest('.backlog-sidebar') ?? f.closest('.section-card').parentElement).flatMap((panel) => [...panel.querySelectorAll('button')].filter((b) => b.textContent.includes('추가'))).length,
        );
        assert.equal(adds, 0, 'add buttons on the boards');
        // The day was readable.
        assert.deepEqual(shown.priorityTexts.slice(0, 1), ['손상 전 우선순위']);

        await putBack[way]();
        await clickRetry(app.page, '.planner-col:last-child');
        await app.page.waitForSelector('.kanban-col[data-column="ready"] .kanban-item', { timeout: 20000 });
        const after = await panels(app.page);
        assert.equal(after.cards, CARDS);
        assert.equal(after.brainDump, null);
        assert.equal(after.kanban, null);
        assert.equal(await app.quit(), 0);
      } finally {
        await app.dispose();
      }
    });
  }
});

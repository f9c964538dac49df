// Quitting after edits of every kind failed behind another process's lock: the program
// shows each one it waits for, waits, and ends by itself once the lock goes, with every
// edit stored.
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { expectOk, waitFor } from '../harness.mjs';
import { PRIORITY, editBehindLock, quitAndSeeTheWait, quitBehindLock, seedCards, todayOf } from '../heldSaves.mjs';

describe('a quit after edits of every kind are held behind another process\'s lock', () => {
  it('at quit: the program shows what it waits for, waits, and ends by itself once the lock goes, with every edit stored', () =>
    quitBehindLock(
      async (app, takeLock) => {
        await seedCards(app);
        const today = await todayOf(app.page);
        await takeLock();
        await editBehindLock(app.page);
        await quitAndSeeTheWait(app, today, [
          `${today}의 우선순위`,
          '카드 "잠긴 동안 고친 카드" 수정',
          '칸반 Review 열의 순서',
          '메모 "잠긴 동안 쓴 메모" 추가',
        ]);
        // The wait goes on for as long as the lock is held, sending the saves again.
        const failures = () => app.stderr.split('Failed to save priorities:').length;
        const before = failures();
        await waitFor(() => failures() > before, { timeout: 60000, what: 'the priorities sent again while the program waits' });
        assert.equal(app.running, true);
      },
      async (restarted) => {
        const today = await todayOf(restarted.page);
        assert.equal(await restarted.page.$eval(PRIORITY, (t) => t.value), '잠긴 동안 쓴 우선순위');
        const priorities = await expectOk(restarted.readDatabase('get_priorities', { date: today }));
        assert.equal(priorities[0].text, '잠긴 동안 쓴 우선순위');
        const kanban = await expectOk(restarted.readDatabase('get_kanban_items'));
        assert.deepEqual(kanban.review.map((c) => c.text), ['둘째', '첫째']);
        assert.deepEqual(kanban.ready.map((c) => c.text), ['잠긴 동안 고친 카드']);
        const notes = await expectOk(restarted.readDatabase('get_brain_dump_items'));
        assert.deepEqual(notes.map((n) => n.text), ['잠긴 동안 쓴 메모']);
      },
    ));
});

// A save still on its way when "종료" comes, behind another process's lock held for 45 s:
// the program waits for it past every timeout, keeps its window, and ends by itself with
// the text stored once the lock goes. The wait is wall-clock by design, so it has a file
// of its own.
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { expectOk, sleep, waitFor } from '../harness.mjs';
import { LOCKED_CAUSE, PRIORITY, noticeTexts, quitBehindLock, quitWait, sentCalls, todayOf, watchSends, whileRunning } from '../heldSaves.mjs';

describe('a quit behind another process\'s lock held for 45 s', () => {
  it('at quit: a save still on its way is waited for past every timeout; the window stays, refuses a close, comes back from the tray, and the program ends 0 with the text stored', () =>
    quitBehindLock(
      async (app, takeLock) => {
        const today = await todayOf(app.page);
        await watchSends(app.page);
        await takeLock();
        await app.page.type(PRIORITY, '종료 직전에 쓴 우선순위');
        // The save has left the page and waits for the lock in the core (up to 5 s) when
        // "종료" comes: nothing has failed yet.
        await waitFor(async () => (await sentCalls(app.page)).some((c) => c.name === 'save_priorities'), {
          timeout: 30000,
          what: 'the priority save to leave the page',
        });
        assert.deepEqual(await noticeTexts(app.page), []);
        const waiting = app.nextEvent((e) => e.event === 'waiting-for-saves', 120000);
        const quitAt = Date.now();
        await app.control('tray-menu quit');
        await whileRunning(app, waiting, 'a save was still on its way');
        const shown = await waitFor(
          async () => {
            const seen = await quitWait(app.page);
            return seen?.items.includes(`${today}의 우선순위`) ? seen : null;
          },
          { timeout: 60000, what: 'the quit wait naming the priority' },
        );
        assert.equal(shown.heading, '저장하지 못한 변경이 있어 종료를 기다리고 있습니다');
        assert.deepEqual(shown.causes, [`원인: ${LOCKED_CAUSE}`]);
        assert.equal((await app.windowState()).visible, true, 'a save that failed only at the quit shows the window again');

        // Held well past every timeout of the page and the shell (5 s each, the retries' 30 s):
        // the program must not end before the lock goes, and keeps sending the save again:
        // after each point of the wait, another send of it fails.
        const failures = () => app.stderr.split('Failed to save priorities:').length - 1;
        const intoTheWait = async (ms) => {
          await whileRunning(app, sleep(Math.max(0, quitAt + ms - Date.now())), `${ms} ms into the wait`);
          const before = failures();
          await whileRunning(
            app,
            waitFor(() => failures() > before, { timeout: 60000, what: `the save sent again and failing after ${ms} ms of the wait` }),
            `the save was sent again after ${ms} ms`,
          );
        };
        await intoTheWait(10000);
        assert.equal((await app.windowState()).visible, true, 'the window shows the wait');
        assert.equal((await app.closeWindow()).visible, true, 'a close is refused while the program waits');
        await intoTheWait(20000);
        assert.equal((await app.control('hide')).visible, false);
        app.proc.stdin.write('tray-menu show\n');
        await waitFor(async () => (await app.windowState()).visible, { timeout: 30000, what: 'the tray\'s "Quelmora 열기" to show the wait again' });
        await intoTheWait(45000);
        assert.equal((await app.windowState()).visible, true, 'the window shows the wait');
        assert.ok(await quitWait(app.page), 'the wait is still shown');
      },
      async (restarted) => {
        const today = await todayOf(restarted.page);
        const priorities = await expectOk(restarted.readDatabase('get_priorities', { date: today }));
        assert.equal(priorities[0].text, '종료 직전에 쓴 우선순위');
      },
    ));
});

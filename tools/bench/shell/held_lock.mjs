// The real window while another process holds the database's write lock.
//
// reads: a priority typed behind the lock fails and goes again by itself; meanwhile the
//   page reads (get_dates_with_data) every 250 ms for 60 s. Reported apart: the reads
//   made before the first failure (behind the user's own first send, which waits out the
//   core's 5 s) and those made while the held save goes again by itself; for each, how
//   many, how many waited over a second, the median and the longest waits.
// quit: a priority typed, "종료" 0.3 s later, the lock let go 15 s after the quit.
//   Reported: when the window went and came back with the wait, what the wait listed,
//   when the program ended and with which code, and whether the text was stored.
//
// usage: tools/bench/shell/held_lock.sh   (QUELMORA_EXE chooses the program;
//        QUELMORA_HELD_LOCK_PARTS=reads or quit runs one part)
import os from 'node:os';
import { expectOk, holdDatabaseWriteLock, launchApp, sleep, waitFor } from '../../../tests/e2e/harness.mjs';

const PRIORITY = 'textarea[placeholder="우선순위 1"]';
const READ_EVERY_MS = 250;
const HOLD_MS = 60000;
const QUIT_AFTER_TYPING_MS = 300;
const QUIT_HOLD_MS = 15000;

const todayOf = (page) =>
  page.evaluate(() => {
    const d = new Date();
    return `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, '0')}-${String(d.getDate()).padStart(2, '0')}`;
  });

async function reads() {
  const app = await launchApp();
  let lock;
  try {
    await app.waitForInterface();
    lock = await holdDatabaseWriteLock(app.dataDir);
    await app.page.type(PRIORITY, '잠긴 동안 쓴 우선순위');
    const waits = await app.page.evaluate(
      (every, hold) =>
        new Promise((resolve) => {
          const waits = [];
          let open = 0;
          let stopped = false;
          const timer = setInterval(() => {
            const start = performance.now();
            const held = document.querySelector('.error-notice-text') !== null;
            open += 1;
            window.quelmora.invoke('get_dates_with_data', {}).finally(() => {
              waits.push({ held, ms: performance.now() - start });
              open -= 1;
              if (stopped && open === 0) resolve(waits);
            });
          }, every);
          setTimeout(() => {
            clearInterval(timer);
            stopped = true;
            if (open === 0) resolve(waits);
          }, hold);
        }),
      READ_EVERY_MS,
      HOLD_MS,
    );
    await lock.release();
    lock = null;
    const figures = (list) => {
      const sorted = list.map((w) => w.ms).sort((a, b) => a - b);
      return {
        reads: sorted.length,
        overOneSecond: sorted.filter((ms) => ms > 1000).length,
        medianMs: Math.round(sorted[Math.floor(sorted.length / 2)] ?? 0),
        longestFiveMs: sorted.slice(-5).map(Math.round),
      };
    };
    return {
      behindTheFirstSend: figures(waits.filter((w) => !w.held)),
      whileHeld: figures(waits.filter((w) => w.held)),
      failedSavesOfThePriority: app.stderr.split('Failed to save priorities:').length - 1,
      exitCode: await app.quit(),
    };
  } finally {
    await lock?.release();
    await app.dispose();
  }
}

async function quit() {
  const app = await launchApp();
  let lock;
  const seen = [];
  try {
    await app.waitForInterface();
    const today = await todayOf(app.page);
    lock = await holdDatabaseWriteLock(app.dataDir);
    await app.page.type(PRIORITY, '종료 직전에 쓴 우선순위');
    await sleep(QUIT_AFTER_TYPING_MS);
    const quitAt = Date.now();
    const at = () => Date.now() - quitAt;
    app.waiters.add((event) => {
      if (event.event === 'windows-hidden' || event.event === 'waiting-for-saves') seen.push(`${event.event} at ${at()} ms`);
    });
    app.proc.stdin.write('tray-menu quit\n');
    let listed = null;
    const ended = await Promise.race([app.exited.then(() => true), sleep(QUIT_HOLD_MS).then(() => false)]);
    if (!ended) {
      listed = await app.page
        .evaluate(() => [...document.querySelectorAll('.quit-wait li')].map((li) => li.textContent))
        .catch(() => null);
      seen.push(`wait listing ${JSON.stringify(listed)} at ${at()} ms`);
    } else {
      seen.push(`program ended at ${at()} ms with the lock still held`);
    }
    await lock.release();
    lock = null;
    seen.push(`lock released at ${at()} ms`);
    const { code } = await app.exited;
    seen.push(`program ended with ${code} at ${at()} ms`);
    await app.disconnect();
    const stored = await expectOk(app.readDatabase('get_priorities', { date: today }));
    return { timeline: seen, stored: stored.map((p) => p.text).filter(Boolean) };
  } finally {
    await lock?.release();
    await app.dispose();
  }
}

const parts = (process.env.QUELMORA_HELD_LOCK_PARTS ?? 'reads,quit').split(',');
const report = { exe: process.env.QUELMORA_EXE, loadAverage: os.loadavg().map((l) => l.toFixed(2)), cpus: os.cpus().length };
if (parts.includes('quit')) report.quit = await quit();
if (parts.includes('reads')) report.reads = await reads();
report.loadAverageAfter = os.loadavg().map((l) => l.toFixed(2));
console.log(JSON.stringify(report, null, 2));

// The page's memory over a long day of work in the real window (run through leak.sh, which
// provides the display): rounds of the block editor saved and undone, a note and a card
// added, undone, redone and undone, a card and a note dragged away and back, and a
// priority typed and cleared, until QUELMORA_LEAK_OPS operations (default 10,000) have
// run. After a warm-up round and then at every report, after a forced collection: DOM
// nodes, event listeners, the script heap in use and the PSS of the page's renderer.
//
//   QUELMORA_EXE=<build>/app/quelmora tools/bench/shell/leak.sh
import os from 'node:os';
import { launchApp } from '../../../tests/e2e/harness.mjs';
import {
  blockEditorCycle,
  cardCycle,
  domCounts,
  heapUsed,
  moveCycle,
  noteCycle,
  priorityCycle,
  rendererMemoryKiB,
  rendererPid,
  seedBoards,
  waitForRest,
} from '../../../tests/e2e/workCycles.mjs';

const OPERATIONS = Number(process.env.QUELMORA_LEAK_OPS ?? 10000);
const REPORTS = Number(process.env.QUELMORA_LEAK_REPORTS ?? 10);

// One round and the operations it counts: each save, undo, redo, add, drop and edit.
const ROUND = [
  [blockEditorCycle, 2],
  [noteCycle, 4],
  [cardCycle, 4],
  [moveCycle, 4],
  [priorityCycle, 2],
];
const PER_ROUND = ROUND.reduce((sum, [, ops]) => sum + ops, 0);

async function round(page, n) {
  for (const [cycle] of ROUND) await cycle(page, n);
}

async function sample(app, cdp, pid, operations) {
  await waitForRest(app.page);
  const counts = await domCounts(cdp);
  const heap = await heapUsed(cdp);
  const memory = await rendererMemoryKiB(pid);
  return { operations, ...counts, heapMiB: heap / 2 ** 20, pssMiB: memory.pss / 1024, privateMiB: memory.private / 1024 };
}

function line(s) {
  return [
    String(s.operations).padStart(6),
    String(s.nodes).padStart(8),
    String(s.listeners).padStart(9),
    s.heapMiB.toFixed(1).padStart(9),
    s.pssMiB.toFixed(1).padStart(8),
    s.privateMiB.toFixed(1).padStart(12),
    `  load ${os.loadavg().map((l) => l.toFixed(2)).join(' ')}`,
  ].join(' ');
}

const app = await launchApp();
try {
  await app.waitForInterface();
  await seedBoards(app);
  const { page } = app;
  const cdp = await page.createCDPSession();
  const pid = await rendererPid(app.proc.pid);
  const rounds = Math.ceil(OPERATIONS / PER_ROUND);
  const every = Math.max(1, Math.floor(rounds / REPORTS));

  console.log(`${rounds} rounds of ${PER_ROUND} operations; no GPU (software rendering under Xvfb)`);
  console.log('   ops    nodes listeners heap MiB  PSS MiB private MiB');
  await round(page, 0);
  const first = await sample(app, cdp, pid, PER_ROUND);
  console.log(line(first));
  let last = first;
  for (let n = 1; n < rounds; n += 1) {
    await round(page, n);
    if ((n + 1) % every === 0 || n === rounds - 1) {
      last = await sample(app, cdp, pid, (n + 1) * PER_ROUND);
      console.log(line(last));
    }
  }
  console.log(
    `growth after the warm-up round: nodes ${last.nodes - first.nodes}, listeners ${last.listeners - first.listeners}, ` +
      `heap ${(last.heapMiB - first.heapMiB).toFixed(1)} MiB, PSS ${(last.pssMiB - first.pssMiB).toFixed(1)} MiB, ` +
      `private ${(last.privateMiB - first.privateMiB).toFixed(1)} MiB`,
  );
} finally {
  await app.dispose();
}

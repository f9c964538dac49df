// Speed of the desktop program, measured on the real window over the DevTools protocol:
//   cold start  process start -> the interface has loaded today's day and the boards
//   memory      resident memory (sum of PSS) of the program and all its processes
//   invoke      round trip of get_priorities from the page, p50 / p99
// Run through run.sh (it provides the X display); QUELMORA_EXE names the program.
import fs from 'node:fs/promises';
import { launchApp, makeAppFolder, sleep } from '../../../tests/e2e/harness.mjs';

const COLD_STARTS = Number(process.env.QUELMORA_BENCH_STARTS ?? 5);
const INVOKES = Number(process.env.QUELMORA_BENCH_INVOKES ?? 1000);

function percentile(sorted, p) {
  return sorted[Math.min(sorted.length - 1, Math.ceil((p / 100) * sorted.length) - 1)];
}

async function descendants(pid) {
  const children = new Map();
  for (const entry of await fs.readdir('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = await fs.readFile(`/proc/${entry}/stat`, 'utf8');
      const ppid = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      if (!children.has(ppid)) children.set(ppid, []);
      children.get(ppid).push(Number(entry));
    } catch {
      // the process ended while we looked
    }
  }
  const all = [pid];
  for (let i = 0; i < all.length; i++) all.push(...(children.get(all[i]) ?? []));
  return all;
}

async function pssKiB(pids) {
  let total = 0;
  for (const pid of pids) {
    try {
      const rollup = await fs.readFile(`/proc/${pid}/smaps_rollup`, 'utf8');
      total += Number(/^Pss:\s+(\d+) kB/m.exec(rollup)[1]);
    } catch {
      // ended meanwhile
    }
  }
  return total;
}

// Resolves, in the page, with the wall-clock time at which the interface first showed
// its loaded frame (no "로딩 중..."), or at once when it already does.
const READY_IN_PAGE = () =>
  new Promise((resolve) => {
    const ready = () => {
      const root = document.getElementById('root');
      return root && root.children.length > 0 && !root.innerText.includes('로딩 중...');
    };
    if (ready()) {
      resolve({ at: Date.now(), already: true });
      return;
    }
    const observer = new MutationObserver(() => {
      if (!ready()) return;
      observer.disconnect();
      resolve({ at: Date.now(), already: false });
    });
    observer.observe(document, { subtree: true, childList: true, characterData: true });
  });

async function coldStart() {
  const dir = await makeAppFolder();
  const started = Date.now();
  const app = await launchApp({ dir });
  try {
    const { at, already } = await app.page.evaluate(READY_IN_PAGE);
    return { app, ms: at - started, upperBound: already };
  } catch (error) {
    await app.dispose();
    throw error;
  }
}

async function main() {
  const starts = [];
  let kept = null;
  for (let i = 0; i < COLD_STARTS; i++) {
    const { app, ms, upperBound } = await coldStart();
    starts.push({ ms, upperBound });
    if (i === COLD_STARTS - 1) {
      kept = app;
    } else {
      await app.quit();
      await app.dispose();
    }
  }

  await sleep(3000);
  const pids = await descendants(kept.proc.pid);
  const pss = await pssKiB(pids);

  const timings = await kept.page.evaluate(async (n) => {
    const date = new Date().toISOString().slice(0, 10);
    const out = [];
    for (let i = 0; i < 50; i++) await window.quelmora.invoke('get_priorities', { date });
    for (let i = 0; i < n; i++) {
      const t0 = performance.now();
      await window.quelmora.invoke('get_priorities', { date });
      out.push(performance.now() - t0);
    }
    return out;
  }, INVOKES);
  timings.sort((a, b) => a - b);

  await kept.quit();
  await kept.dispose();

  const coldMs = starts.map((s) => s.ms).sort((a, b) => a - b);
  const result = {
    coldStartMs: { runs: coldMs, median: percentile(coldMs, 50), anyUpperBound: starts.some((s) => s.upperBound) },
    memory: { processes: pids.length, pssMiB: Math.round((pss / 1024) * 10) / 10 },
    invokeGetPrioritiesMs: {
      calls: timings.length,
      p50: Math.round(percentile(timings, 50) * 1000) / 1000,
      p99: Math.round(percentile(timings, 99) * 1000) / 1000,
    },
  };
  console.log(`cold start (median of ${coldMs.length}): ${result.coldStartMs.median} ms  [${coldMs.join(', ')}]`);
  console.log(`memory after start: ${result.memory.pssMiB} MiB PSS over ${result.memory.processes} processes`);
  console.log(`invoke get_priorities: p50 ${result.invokeGetPrioritiesMs.p50} ms, p99 ${result.invokeGetPrioritiesMs.p99} ms`);
  console.log(JSON.stringify(result));
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});

// The dialogs and the palette on the ten-years database (imported by bench.mjs):
//
//   palette keystroke  a key typed into the open palette's query until the frame after
//                      the one that shows its new list has begun (two animation frames
//                      after the key event: the second one waits for the first frame to be
//                      drawn), typing "report" and erasing it again
//   dialog frames      frames a second while the new-block dialog (Ctrl+N) is open and
//                      something inside it is repainted at every frame
//
// Windows of this build and of the baseline build (QUELMORA_BENCH_BASELINE_EXE) in turn
// over the rounds; each window types DIALOG_KEYS keys and counts DIALOG_FRAMES frames.
import { launchApp } from '../../../tests/e2e/harness.mjs';
import { skipCarryOver } from './carry_over.mjs';

const ROUNDS = Number(process.env.QUELMORA_BENCH_DIALOG_ROUNDS ?? 3);
const FRAMES = Number(process.env.QUELMORA_BENCH_DIALOG_FRAMES ?? 120);
const QUERY = 'report';
const REPEATS = 2;
const PALETTE_INPUT = 'input[placeholder="명령 검색..."]';

// Every key event in the page, timed until two animation frames later.
const INSTALL_KEY_TIMING = () => {
  window.__benchKeys = [];
  window.addEventListener(
    'keydown',
    (event) => {
      const entry = { key: event.key, ms: null };
      window.__benchKeys.push(entry);
      requestAnimationFrame(() => requestAnimationFrame(() => (entry.ms = performance.now() - event.timeStamp)));
    },
    true,
  );
};

async function lastKey(page) {
  return (
    await page.waitForFunction(() => {
      const list = window.__benchKeys;
      const last = list[list.length - 1];
      return last && last.ms !== null ? last.ms : null;
    })
  ).jsonValue();
}

async function press(page, key) {
  await page.keyboard.press(key);
  return lastKey(page);
}

// The new-block dialog repainted inside at every frame (its panel's background between
// two colours one step apart) for `frames` frames: frames a second over that time.
const DIALOG_FRAME_RATE = (frames) =>
  new Promise((resolve) => {
    const modal = document.querySelector('.block-overlay .block-modal');
    const colours = ['rgb(255, 255, 255)', 'rgb(254, 254, 254)'];
    let count = 0;
    let started = 0;
    const step = (now) => {
      if (count === 0) started = now;
      modal.style.backgroundColor = colours[count % 2];
      count += 1;
      if (count <= frames) requestAnimationFrame(step);
      else resolve((frames * 1000) / (now - started));
    };
    requestAnimationFrame(step);
  });

async function dialogWindow(folder, exe, result) {
  const app = await launchApp({ dir: await folder(exe) });
  const { page } = app;
  try {
    await app.waitForInterface(60000);
    await skipCarryOver(page);
    await page.evaluate(INSTALL_KEY_TIMING);
    result.surround.add(await page.evaluate(() => document.documentElement.getAttribute('data-drawing') ?? 'blur'));

    await page.keyboard.down('Control');
    await press(page, 'k');
    await page.keyboard.up('Control');
    await page.waitForSelector(PALETTE_INPUT);
    for (let r = 0; r < REPEATS; r++) {
      for (const letter of QUERY) result.keys.push(await press(page, letter));
      for (let i = 0; i < QUERY.length; i++) result.keys.push(await press(page, 'Backspace'));
    }
    await press(page, 'Escape');
    await page.waitForFunction((s) => !document.querySelector(s), {}, PALETTE_INPUT);

    await page.keyboard.down('Control');
    await press(page, 'n');
    await page.keyboard.up('Control');
    await page.waitForSelector('.block-overlay .block-modal');
    result.frames.push(await page.evaluate(DIALOG_FRAME_RATE, FRAMES));
  } finally {
    await app.dispose();
  }
}

// `folder(exe)` makes a program folder on the ten-years database, with `exe` as its
// program when given. A window that fails is reported through `failed` and the rounds go
// on, so the other windows' figures stay.
export async function dialogBenchmark(folder, baselineExe, progress, failed) {
  const fresh = () => ({ keys: [], frames: [], surround: new Set() });
  const builds = baselineExe ? [['baseline build', baselineExe, fresh()], ['this build', null, fresh()]] : [['this build', null, fresh()]];
  for (let round = 0; round < ROUNDS; round++) {
    for (const [label, exe, result] of builds) {
      try {
        await dialogWindow(folder, exe, result);
      } catch (error) {
        failed(`dialog window, ${label} (round ${round + 1}/${ROUNDS}): ${error.message}`);
      }
    }
    progress(`dialog round ${round + 1}/${ROUNDS} done`);
  }
  return builds.map(([label, , result]) => ({ label, keys: result.keys, frames: result.frames, surround: [...result.surround] }));
}

export function dialogRows(results, { stats, row, fmt, verdict }) {
  const ours = results.find((r) => r.label === 'this build');
  const keys = stats(ours.keys);
  const frames = stats(ours.frames);
  return [
    ...results.flatMap((r) => [
      row(`palette keystroke to screen, ${r.label} (surround: ${r.surround.join(', ')})`, stats(r.keys), 'ms', 1),
      row(`dialog frames a second, ${r.label} (surround: ${r.surround.join(', ')})`, stats(r.frames), 'fps', 1),
    ]),
    'goals (this build, ten years, no GPU):',
    `  palette keystroke to screen <= 50 ms median: ${fmt(keys.median, 1)}, ${verdict(keys.median <= 50)}; dialogs >= 30 frames a second: min ${fmt(frames.min, 1)}, ${verdict(frames.min >= 30)}`,
  ];
}

// Times the description renderer against the one it replaced (micromark with its GitHub
// extension) on ordinary and pathological texts, runs interleaved old/new per input.
// Run from the repository root after `npm ci` in ui/:
//   node tools/bench/markdown/markdown_bench.mjs [--runs N] [--old-limit-ms MS]
// A text whose old rendering took longer than --old-limit-ms is not rendered by the old
// renderer again (its figures then come from fewer runs, shown as n).
import { mkdtempSync, rmSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { performance } from 'node:perf_hooks';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../..');
const uiDir = path.join(root, 'ui');
const requireFromUi = createRequire(path.join(uiDir, 'package.json'));
const importFromUi = (name) => import(pathToFileURL(requireFromUi.resolve(name)).href);

function option(name, fallback) {
  const at = process.argv.indexOf(name);
  return at > -1 ? Number(process.argv[at + 1]) : fallback;
}
const runs = option('--runs', 5);
const oldLimitMs = option('--old-limit-ms', 15000);

async function loadNewRenderer() {
  const { build } = await importFromUi('rolldown');
  const out = mkdtempSync(path.join(tmpdir(), 'md-bench-'));
  try {
    const file = path.join(out, 'render.mjs');
    await build({
      input: path.join(uiDir, 'boards/markdownRender.ts'),
      platform: 'node',
      cwd: uiDir,
      logLevel: 'silent',
      output: { file, format: 'esm' },
    });
    return (await import(pathToFileURL(file).href)).renderMarkdown;
  } finally {
    process.on('exit', () => rmSync(out, { recursive: true, force: true }));
  }
}

function ordinaryMarkdown(bytes) {
  const parts = [];
  let size = 0;
  for (let i = 0; size < bytes; i++) {
    const part = [
      `## 회의 메모 ${i}`,
      '',
      `오늘은 **중요한 결정**을 내렸다. 자세한 내용은 [문서 ${i}](https://example.com/docs/${i})와 *참고 자료*를 보라.`,
      `Follow-up with \`code ${i}\` and ~~old plan~~ new plan, see www.example.org/${i}.`,
      '',
      `- [x] 첫 작업 ${i}`,
      `- [ ] 두 번째 작업 ${i}`,
      '  - 하위 항목',
      '',
      `> 인용문 ${i}: 생각을 정리한다.`,
      '',
      '| 항목 | 값 |',
      '|---|---|',
      `| a${i} | ${i * 3} |`,
      '',
      '```',
      `const value${i} = ${i};`,
      '```',
      '',
      `각주가 있는 문장${i}[^n${i}].`,
      '',
      `[^n${i}]: 각주 ${i}의 내용.`,
      '',
    ].join('\n');
    parts.push(part);
    size += Buffer.byteLength(part);
  }
  return parts.join('\n');
}

const inputs = [
  ['*a x 5,000', '*a'.repeat(5000)],
  ['*a x 50,000 (100 KB)', '*a'.repeat(50000)],
  ['> nesting 2,000 levels', '>'.repeat(2000) + ' deep'],
  ['10,000 links+emphasis, no blank lines', Array.from({ length: 10000 }, (_, i) => `[link ${i}](https://example.com/${i}) *em ${i}* **strong** _u_`).join('\n')],
  ['ordinary 200 KB', ordinaryMarkdown(200 * 1024)],
  ['ordinary 1 MB', ordinaryMarkdown(1024 * 1024)],
];

function stats(times) {
  const sorted = [...times].sort((a, b) => a - b);
  const median = sorted.length % 2 ? sorted[(sorted.length - 1) / 2] : (sorted[sorted.length / 2 - 1] + sorted[sorted.length / 2]) / 2;
  return { n: sorted.length, min: sorted[0], median, max: sorted[sorted.length - 1] };
}
const ms = (v) => (v >= 100 ? v.toFixed(0) : v.toFixed(1));

const [{ micromark }, { gfm, gfmHtml }, renderNew] = await Promise.all([importFromUi('micromark'), importFromUi('micromark-extension-gfm'), loadNewRenderer()]);
const renderOld = (text) => micromark(text, { extensions: [gfm()], htmlExtensions: [gfmHtml()] });

console.log(`runs ${runs}, old renderer capped after one run over ${oldLimitMs} ms; loadavg ${(await import('node:os')).loadavg().map((v) => v.toFixed(2)).join(' ')}`);
console.log('input | bytes | old min/median/max ms (n) | new min/median/max ms (n)');
for (const [name, text] of inputs) {
  const old = [];
  const fresh = [];
  let oldStopped = false;
  for (let run = 0; run < runs; run++) {
    if (!oldStopped) {
      const t0 = performance.now();
      renderOld(text);
      const took = performance.now() - t0;
      old.push(took);
      if (took > oldLimitMs) oldStopped = true;
    }
    const t1 = performance.now();
    renderNew(text);
    fresh.push(performance.now() - t1);
  }
  const o = stats(old);
  const n = stats(fresh);
  console.log(`${name} | ${Buffer.byteLength(text)} | ${ms(o.min)}/${ms(o.median)}/${ms(o.max)} (${o.n}) | ${ms(n.min)}/${ms(n.median)}/${ms(n.max)} (${n.n})`);
}

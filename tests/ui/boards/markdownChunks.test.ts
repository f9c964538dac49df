import { readFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { describe, expect, it } from 'vitest';
import { CHUNK_HTML, groupIntoChunks, plainBlocks, plainPieces, plainRuns } from '@/boards/markdownChunks';
import { confirmedBlocks, guessFirstBlocks, renderMarkdown, renderMarkdownBlocks } from '@/boards/markdownRender';

const filler = (n: number) => Array.from({ length: n }, (_, i) => `문단 ${i}: 평범한 내용의 줄이다.`).join('\n\n');

// Shapes where a block's rendering depends on the rest of the document (references,
// footnotes and their numbering) or where blocks nest and run into each other.
const documents: [name: string, text: string][] = [
  ['a reference defined after its use', `[위][ref] 링크\n\n${filler(20)}\n\n[ref]: https://example.com/ref "제목"`],
  ['a reference defined inside a quotation and a list', `[a] [b]\n\n> [a]: https://a.example\n\n- [b]: https://b.example\n- 항목`],
  ['footnotes cited out of order, twice, and from inside a note', `하나[^b] 둘[^a] 셋[^b]\n\n${filler(5)}\n\n[^a]: 가 [^c]\n\n[^b]: 나\n\n[^c]: 다`],
  ['an inline footnote with a link', `본문^[안쪽 www.example.com 링크] 끝\n\n${filler(3)}`],
  ['a cited footnote with no definition', '없는 각주[^x]\n\n끝'],
  ['tight and loose lists, nested, with tasks', '- [x] 끝\n- [ ] 할 일\n  - 하위\n\n1. 첫째\n\n2. 둘째\n\n   문단\n\n- 마지막'],
  ['fences, indented code, tables, rules and setext headings', '```ts\nconst a = 1;\n```\n\n    들여쓴 코드\n\n| a | b |\n|---|---|\n| 1 | 2 |\n\n---\n\n제목\n===\n\n부제\n---'],
  ['quotations nested, with a lazy line', '> 바깥\n> > 안쪽\n게으른 줄\n\n> 다른 인용'],
  ['raw HTML and refused addresses', '<div onclick="x()">글</div>\n\n[나쁜](javascript:alert(1)) ![그림](data:image/png;base64,AA)'],
  ['blank lines and definitions only at the end', `${filler(4)}\n\n\n\n[z]: https://z.example`],
];

describe('renderMarkdownBlocks', () => {
  it.each(documents)('joins to the whole rendering: %s', (_name, text) => {
    const blocks = renderMarkdownBlocks(text);
    expect(blocks.map((block) => block.html).join('')).toBe(renderMarkdown(text));
    expect(blocks.length).toBeGreaterThan(0);
  });

  it('gives each block its first source line, and the footnotes none', () => {
    const blocks = renderMarkdownBlocks('# 제목\n\n문단[^1]\n\n\n- 목록\n\n[^1]: 각주');
    expect(blocks.map((block) => [block.html.slice(0, 4), block.line])).toEqual([
      ['<h1>', 0],
      ['<p>문', 2],
      ['<ul>', 5],
      ['<sec', -1],
    ]);
  });
});

describe('guessFirstBlocks', () => {
  const whole = (text: string) => renderMarkdownBlocks(text).map((block) => block.html);

  it('guesses the first blocks of the whole and says where the rest starts', () => {
    const text = `# 제목\n\n${filler(200)}`;
    const guess = guessFirstBlocks(text, 1024)!;
    expect(guess.blocks.length).toBeGreaterThan(5);
    expect(confirmedBlocks(guess.blocks, whole(text))).toBe(guess.blocks.length);
    expect(text.slice(guess.restOffset)).toMatch(new RegExp(`^문단 ${guess.blocks.length - 1}:`));
  });

  // The head is cut inside a block that goes on past the cut: that block is left out.
  it.each([
    ['a list', `문단\n\n- 항목 하나\n- 항목 둘\n${'- 항목\n'.repeat(100)}\n끝`],
    ['a fence', `문단\n\n\`\`\`\n${'코드 줄\n'.repeat(100)}\`\`\`\n\n끝`],
    ['a paragraph', `문단\n\n${'이어지는 줄\n'.repeat(100)}\n끝`],
  ])('leaves out the block at the cut: %s', (_name, text) => {
    const guess = guessFirstBlocks(text, 200)!;
    expect(guess.blocks).toEqual(['<p>문단</p>\n']);
    expect(confirmedBlocks(guess.blocks, whole(text))).toBe(1);
  });

  it.each([
    ['a reference defined below the head', `[위][ref] 링크\n\n${filler(100)}\n\n[ref]: https://example.com/`],
    ['a footnote defined below the head', `각주[^1]\n\n${filler(100)}\n\n[^1]: 아래`],
  ])('is not kept when %s changes a guessed block', (_name, text) => {
    const guess = guessFirstBlocks(text, 1024)!;
    expect(guess.blocks[0]).not.toBe(whole(text)[0]);
    expect(confirmedBlocks(guess.blocks, whole(text))).toBe(0);
  });

  it('makes no guess when the head holds no line end', () => {
    expect(guessFirstBlocks(`${'긴 줄 '.repeat(1000)}\n\n끝`, 1024)).toBeNull();
  });

  // The top of a single block running on past the head is drawn as far as the head goes,
  // the rest of the text from the line after the cut; it never stands for the whole block.
  it.each([
    ['lines without a blank line', `${'줄\n'.repeat(1000)}`, /^<p[^>]*>줄\n줄/],
    ['a long list', `${`- 항목 ${'가'.repeat(20)}\n`.repeat(1000)}`, /^<ul>\n<li>항목 가/],
  ])('guesses the start of %s that fills the head', (_name, text, start) => {
    const guess = guessFirstBlocks(text, 1024)!;
    expect(guess.blocks.join('')).toMatch(start);
    const cut = text.lastIndexOf('\n', 1024);
    expect(guess.restOffset).toBe(cut + 1);
    expect(confirmedBlocks(guess.blocks, whole(text))).toBe(0);
  });
});

describe('groupIntoChunks', () => {
  const text = `# 제목\n\n${documents.map(([, t]) => t).join('\n\n')}\n\n${filler(1200)}\n\n## 끝\n\n- 목록`;
  const blocks = renderMarkdownBlocks(text).map((block) => block.html);

  it.each([0, 3, 10])('joins to the whole rendering, with %i blocks drawn first', (firstCount) => {
    const chunks = groupIntoChunks(blocks, firstCount);
    expect(chunks.join('')).toBe(renderMarkdown(text));
    expect(chunks.length).toBeGreaterThan(3);
    if (firstCount) expect(chunks[0].startsWith(blocks.slice(0, firstCount).join(''))).toBe(true);
  });

  // A chunk lays out on its own; a heading, a rule or a list at its start would take its
  // top margin inside it instead of merging with the gap above.
  it('starts a chunk only at a block with no top margin, and only once the chunk before is full', () => {
    const chunks = groupIntoChunks(blocks, 0);
    for (const chunk of chunks.slice(1)) expect(chunk).toMatch(/^<(p|pre|table|blockquote)>|^<section class="footnotes">/);
    for (const chunk of chunks.slice(1, -1)) expect(chunk.length).toBeGreaterThanOrEqual(CHUNK_HTML);
  });
});

describe('plainPieces', () => {
  it.each([
    ['lines', '줄 하나\n'.repeat(3000)],
    ['no final line end', `${'가'.repeat(5000)}\n${'나'.repeat(5000)}`],
    ['one long line', '다'.repeat(20000)],
  ])('cuts %s after line ends into pieces joined to the text', (_name, text) => {
    const pieces = plainPieces(text, 1000);
    expect(pieces.join('')).toBe(text);
    for (const piece of pieces.slice(0, -1)) expect(piece.endsWith('\n')).toBe(true);
  });
});

// A long line is laid out in time that grows much faster than its length: the stand-in
// plain text reaches the engine as small blocks of short runs.
describe('plainBlocks and plainRuns', () => {
  const lineOfLinks = Array.from({ length: 5000 }, (_, i) => `[링크 ${i}](https://example.com/${i})`).join(' ');
  it.each([
    ['lines', '줄 하나\n'.repeat(3000)],
    ['one line of links', lineOfLinks],
    ['one line with no space', '다'.repeat(50000)],
    ['one line of emoji with no space', '😀'.repeat(30000)],
  ])('cut %s into blocks and runs joined to the text, none of them long', (_name, text) => {
    const blocks = plainBlocks(text);
    expect(blocks.join('')).toBe(text);
    const runs = blocks.flatMap(plainRuns);
    expect(runs.join('')).toBe(text);
    for (const block of blocks) expect(block.length).toBeLessThanOrEqual(8 * 1024 + 1);
    for (const run of runs) expect(run.length).toBeLessThanOrEqual(1025);
    for (const piece of [...blocks, ...runs]) expect(/[\ud800-\udbff]$/.test(piece)).toBe(false);
  });

  it('keeps the pieces of ordinary lines as they are', () => {
    const text = Array.from({ length: 3000 }, (_, i) => `${i}번째 줄`).join('\n');
    expect(plainBlocks(text)).toEqual(plainPieces(text));
  });

  it('breaks a long line at spaces', () => {
    for (const block of plainBlocks(lineOfLinks).slice(0, -1)) expect(block.endsWith(' ')).toBe(true);
  });
});

describe('the stylesheet of chunks', () => {
  const css = readFileSync(path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../../ui/styles/markdown.css'), 'utf8');
  const rule = (selector: string) => {
    const at = css.indexOf(`${selector} {`);
    return at < 0 ? '' : css.slice(at, css.indexOf('}', at));
  };

  it('lets the engine skip every chunk but the first while off screen', () => {
    expect(rule('.markdown-body > .markdown-chunk + .markdown-chunk')).toContain('content-visibility: auto');
  });

  it('keeps the gap under a paragraph that closes a chunk', () => {
    expect(rule('.markdown-body > .markdown-chunk:not(:last-child) > p:last-child:not(.part-continues)')).toContain('margin-bottom: var(--space-2)');
    expect(rule('.markdown-compact > .markdown-chunk:not(:last-child) > p:last-child:not(.part-continues)')).toContain('margin-bottom: var(--space-1)');
  });
});

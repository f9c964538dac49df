import { describe, expect, it } from 'vitest';
import { groupIntoChunks } from '@/boards/markdownChunks';
import { LIST_PART_ITEMS, PARAGRAPH_PART_CHARS } from '@/boards/markdownParts';
import { guessFirstBlocks, renderMarkdown, renderMarkdownBlocks } from '@/boards/markdownRender';

const drawn = (source: string) => {
  const box = document.createElement('div');
  box.innerHTML = renderMarkdown(source);
  return box;
};

const links = (n: number) => Array.from({ length: n }, (_, i) => `[링크 ${i}](https://example.com/${i})`);

describe('long blocks written as parts', () => {
  it.each([
    ['a bullet list', (n: number) => Array.from({ length: n }, (_, i) => `- 항목 ${i}`).join('\n'), 'ul', 1],
    ['an ordered list from 1', (n: number) => Array.from({ length: n }, (_, i) => `${i + 1}. 항목 ${i}`).join('\n'), 'ol', 1],
    ['an ordered list from 7', (n: number) => Array.from({ length: n }, (_, i) => `${i + 7}. 항목 ${i}`).join('\n'), 'ol', 7],
  ])('splits %s of 3,000 items into lists that keep every item and number', (_name, make, tag, first) => {
    const box = drawn(make(3000));
    const lists = [...box.children];
    expect(lists.length).toBe(3000 / LIST_PART_ITEMS);
    expect(lists.every((list) => list.tagName.toLowerCase() === tag && list.children.length === LIST_PART_ITEMS)).toBe(true);
    expect([...box.querySelectorAll('li')].map((li) => li.textContent)).toEqual(Array.from({ length: 3000 }, (_, i) => `항목 ${i}`));
    if (tag === 'ol') {
      expect(lists.map((list) => (list as HTMLOListElement).start)).toEqual(lists.map((_, i) => first + i * LIST_PART_ITEMS));
    }
    expect(lists.map((list) => list.className)).toEqual(
      lists.map((_, i) => [i < lists.length - 1 ? 'part-continues' : '', i > 0 ? 'part-continued' : ''].filter(Boolean).join(' ')),
    );
  });

  it.each([
    ['1,000 links on one line', links(1000).join(' ')],
    ['500 links with emphasis, one per line, no blank line', links(500).map((link) => `${link} *강조* **굵게** \`code\``).join('\n')],
    ['4,000 lines of prose without a blank line', Array.from({ length: 4000 }, (_, i) => `${i}번째 줄: 빈 줄 없이 이어지는 평범한 문장이다.`).join('\n')],
    ['one line with no space', '가'.repeat(40000)],
    ['one line of emoji with no space', '😀'.repeat(20000)],
    ['emphasis with no space, *a × 3,000', '*a'.repeat(3000)],
  ])('splits a paragraph of %s into parts, keeping every word and link', (_name, source) => {
    const whole = document.createElement('div');
    whole.innerHTML = renderMarkdown(`${source}\n\n끝`);
    const parts = [...whole.querySelectorAll(':scope > p')].slice(0, -1);
    expect(parts.length).toBeGreaterThan(2);
    for (const part of parts) expect(part.textContent!.length).toBeLessThanOrEqual(PARAGRAPH_PART_CHARS + 200);
    expect(parts.map((part, i) => part.className.split(' ').includes('part-continued') === i > 0)).not.toContain(false);
    expect(parts.map((part, i) => part.className.split(' ').includes('part-continues') === i < parts.length - 1)).not.toContain(false);
    // Nothing is lost or cut in half: the words, emphasis and links are those of the source.
    const words = (text: string) => text.split(/\s+/).filter(Boolean);
    const plain = source.replace(/\[([^\]]*)\]\([^)]*\)/g, '$1').replace(/\*\*|\*|`/g, '');
    expect(words(parts.map((part) => part.textContent).join(' ')).join('')).toBe(words(plain).join(''));
    if (!source.includes(' ')) expect(parts.map((part) => part.textContent).join('')).toBe(plain);
    const anchors = [...whole.querySelectorAll('a')];
    expect(anchors.length).toBe((source.match(/\]\(/g) ?? []).length);
    anchors.forEach((a, i) => {
      expect(a.textContent).toBe(`링크 ${i}`);
      expect(a.getAttribute('href')).toBe(`https://example.com/${i}`);
    });
  });

  it('leaves ordinary lists and paragraphs whole', () => {
    const box = drawn(`${Array.from({ length: LIST_PART_ITEMS }, (_, i) => `- ${i}`).join('\n')}\n\n${'문장 '.repeat(1000)}`);
    expect(box.querySelectorAll('ul')).toHaveLength(1);
    expect(box.querySelectorAll('p')).toHaveLength(1);
    expect(box.querySelector('[class]')).toBeNull();
  });

  it('gives each part a block of its own, so chunks can start at any later part', () => {
    const text = `${links(10000).join(' ')}\n\n${Array.from({ length: 3000 }, (_, i) => `- 항목 ${i}`).join('\n')}`;
    const blocks = renderMarkdownBlocks(text).map((block) => block.html);
    expect(blocks.length).toBeGreaterThan(50);
    const chunks = groupIntoChunks(blocks, 0);
    expect(chunks.join('')).toBe(renderMarkdown(text));
    expect(chunks.length).toBeGreaterThan(20);
    for (const chunk of chunks) expect(chunk.length).toBeLessThan(64 * 1024);
  });

  it('guesses the top of a long list without the part the head cuts off', () => {
    const text = `# 목록\n\n${Array.from({ length: 3000 }, (_, i) => `- 항목 ${i}`).join('\n')}`;
    const guess = guessFirstBlocks(text, 3 * 1024)!;
    const whole = renderMarkdownBlocks(text).map((block) => block.html);
    expect(guess.blocks).toEqual(whole.slice(0, guess.blocks.length));
    expect(guess.blocks.length).toBeGreaterThan(1);
    expect(text.slice(guess.restOffset)).toMatch(new RegExp(`^- 항목 ${(guess.blocks.length - 1) * LIST_PART_ITEMS}\\n`));
  });
});

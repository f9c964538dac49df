import { act, render } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { renderMarkdown } from '@/boards/markdownRender';
import { MarkdownView, WORKER_THRESHOLD } from '@/boards/MarkdownView';
import { HeldMarkdownWorker } from './heldMarkdownWorker';

const filler = (n: number) => Array.from({ length: n }, (_, i) => `문단 ${i}: 평범한 내용의 줄이다.`).join('\n\n');

// The rendered chunks without their wrappers: what one undivided rendering would hold.
const renderedHtml = (body: Element) => [...body.children].map((chunk) => chunk.innerHTML).join('');

const drawBody = (text: string) => render(<MarkdownView content={text} />).container.querySelector('.markdown-body')!;

// Each step is the worker's message, then every task the page queued for it; the clock is
// a fake one, so nothing here depends on how fast the machine is.
function answer(): string {
  let step = '';
  act(() => {
    step = HeldMarkdownWorker.answerNext();
    vi.runAllTimers();
  });
  return step;
}

describe('MarkdownView of a long description', () => {
  beforeEach(() => {
    vi.useFakeTimers();
    vi.stubGlobal('Worker', HeldMarkdownWorker);
  });

  afterEach(() => {
    HeldMarkdownWorker.held = [];
    vi.useRealTimers();
    vi.unstubAllGlobals();
  });

  it('draws the plain text in pieces cut after line ends, joined the text', () => {
    const text = `# 제목\n\n${filler(3000)}`;
    const body = drawBody(text);
    expect(body.getAttribute('data-rendering')).toBe('true');
    expect(body.children.length).toBeGreaterThan(10);
    expect([...body.children].map((piece) => piece.textContent).join('')).toBe(text);
    for (const piece of [...body.children].slice(0, -1)) expect(piece.textContent!.endsWith('\n')).toBe(true);
  });

  // One long run of Korean text costs the engine time that grows with its square, and the
  // first block of the box is laid out at once, whatever its size.
  it('gives a long line of plain text to the engine in short runs and small blocks', () => {
    const text = Array.from({ length: 5000 }, (_, i) => `[링크 ${i}](https://example.com/${i}) 😀`).join(' ');
    const body = drawBody(text);
    expect(body.children.length).toBeGreaterThan(20);
    for (const block of body.children) expect(block.textContent!.length).toBeLessThanOrEqual(8 * 1024 + 1);
    const runs = [...body.children].flatMap((piece) => [...piece.childNodes]);
    expect(runs.length).toBeGreaterThan(100);
    expect(runs.every((run) => run.nodeType === Node.TEXT_NODE && run.textContent!.length <= 1025)).toBe(true);
    expect(runs.map((run) => run.textContent).join('')).toBe(text);
    expect(runs.some((run) => /[\ud800-\udbff]$/.test(run.textContent!))).toBe(false);
  });

  it('ends as chunks holding exactly the whole rendering', () => {
    const text = `# 제목\n\n${filler(3000)}\n\n[^1]: 각주 www.example.com\n\n끝[^1]`;
    expect(text.length).toBeGreaterThan(WORKER_THRESHOLD);
    const body = drawBody(text);
    expect(answer()).toBe('head');
    expect(answer()).toBe('whole');
    expect(body.hasAttribute('data-rendering')).toBe(false);
    expect(body.hasAttribute('data-rest')).toBe(false);
    expect(body.children.length).toBeGreaterThan(10);
    expect(renderedHtml(body)).toBe(renderMarkdown(text));
  });

  it("draws the worker's guess at the top first and keeps it when the whole agrees", () => {
    const text = `# 제목\n\n${filler(3000)}`;
    const body = drawBody(text);
    expect(body.querySelector('h1')).toBeNull();
    const plainBefore = [...body.children];
    const head = HeldMarkdownWorker.held[0].answer;
    if (head.step !== 'head') throw new Error('the worker guessed no top');
    expect(answer()).toBe('head');
    const top = body.firstElementChild!;
    // The plain text below the top starts where the guess ends; the blocks further down
    // are the very ones drawn at first.
    const rest = [...body.children].slice(1);
    expect(rest.map((block) => block.textContent).join('')).toBe(text.slice(head.restOffset));
    expect(rest.at(-1)).toBe(plainBefore.at(-1));
    expect(top.querySelector('h1')?.textContent).toBe('제목');
    expect(top.classList.contains('markdown-plain')).toBe(false);
    expect(body.lastElementChild!.classList.contains('markdown-plain')).toBe(true);
    expect(body.hasAttribute('data-rendering')).toBe(false);
    expect(body.getAttribute('data-rest')).toBe('plain');
    expect(answer()).toBe('whole');
    expect(body.hasAttribute('data-rest')).toBe(false);
    expect(body.firstElementChild).toBe(top);
    expect(body.querySelector('.markdown-plain')).toBeNull();
    expect(renderedHtml(body)).toBe(renderMarkdown(text));
  });

  // The first chunk runs on past the guessed blocks up to the next block a chunk may
  // start at (headings and lists may not): the kept top takes the rest of it.
  it('appends the rest of the first chunk to a kept top', () => {
    const sections = Array.from({ length: 300 }, (_, i) => `## 소제목 ${i}\n\n- 항목 ${i}`).join('\n\n');
    const text = `${sections}\n\n${filler(2000)}`;
    const body = drawBody(text);
    expect(answer()).toBe('head');
    const top = body.firstElementChild!;
    const guessed = top.querySelectorAll('h2').length;
    expect(guessed).toBeGreaterThan(5);
    expect(guessed).toBeLessThan(300);
    expect(answer()).toBe('whole');
    expect(body.firstElementChild).toBe(top);
    expect([...top.querySelectorAll('h2')].map((h) => h.textContent)).toEqual(Array.from({ length: 300 }, (_, i) => `소제목 ${i}`));
    expect(top.lastElementChild!.textContent!.trim()).toBe('항목 299');
    expect(renderedHtml(body)).toBe(renderMarkdown(text));
  });

  it('replaces its guess when a reference defined further down changes the top', () => {
    const text = `[위][ref]\n\n${filler(3000)}\n\n[ref]: https://example.com/ref`;
    const body = drawBody(text);
    expect(answer()).toBe('head');
    const guessed = body.firstElementChild!;
    expect(guessed.querySelector('p')?.textContent).toBe('[위][ref]');
    expect(answer()).toBe('whole');
    expect(body.firstElementChild).not.toBe(guessed);
    expect(body.hasAttribute('data-rest')).toBe(false);
    expect(body.querySelector('a')?.getAttribute('href')).toBe('https://example.com/ref');
    expect(renderedHtml(body)).toBe(renderMarkdown(text));
  });

  it('draws nothing the worker sends for a text it no longer shows', () => {
    const first = `# 처음\n\n${filler(3000)}`;
    const second = `# 나중\n\n${filler(3000)}`;
    const { container, rerender } = render(<MarkdownView content={first} />);
    rerender(<MarkdownView content={second} />);
    act(() => {
      HeldMarkdownWorker.answerAll();
      vi.runAllTimers();
    });
    const body = container.querySelector('.markdown-body')!;
    expect(body.querySelector('h1')?.textContent).toBe('나중');
    expect(renderedHtml(body)).toBe(renderMarkdown(second));
  });
});

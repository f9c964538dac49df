import { render, waitFor } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { answerFor, type WorkerAnswer } from '@/boards/markdownAnswer';
import { renderMarkdown } from '@/boards/markdownRender';
import { MarkdownView, WORKER_THRESHOLD } from '@/boards/MarkdownView';

const filler = (n: number) => Array.from({ length: n }, (_, i) => `문단 ${i}: 평범한 내용의 줄이다.`).join('\n\n');

// The rendered chunks without their wrappers: what one undivided rendering would hold.
const renderedHtml = (body: Element) => [...body.children].map((chunk) => chunk.innerHTML).join('');

// A worker that answers as the real one does, when the test lets it.
class HeldWorker {
  static held: (() => void)[] = [];
  onmessage: ((event: { data: WorkerAnswer }) => void) | null = null;
  postMessage({ id, text }: { id: number; text: string }) {
    HeldWorker.held.push(() => this.onmessage?.({ data: answerFor(id, text) }));
  }
  static answerAll() {
    for (const answer of HeldWorker.held.splice(0)) answer();
  }
}

describe('MarkdownView of a long description', () => {
  afterEach(() => {
    HeldWorker.held = [];
    vi.unstubAllGlobals();
  });

  it('draws the plain text in pieces cut after line ends, joined the text', () => {
    const text = `# 제목\n\n${filler(3000)}`;
    const body = render(<MarkdownView content={text} />).container.querySelector('.markdown-body')!;
    expect(body.getAttribute('data-rendering')).toBe('true');
    expect(body.children.length).toBeGreaterThan(10);
    expect([...body.children].map((piece) => piece.textContent).join('')).toBe(text);
    for (const piece of [...body.children].slice(0, -1)) expect(piece.textContent!.endsWith('\n')).toBe(true);
  });

  it('ends as chunks holding exactly the whole rendering', async () => {
    const text = `# 제목\n\n${filler(3000)}\n\n[^1]: 각주 www.example.com\n\n끝[^1]`;
    expect(text.length).toBeGreaterThan(WORKER_THRESHOLD);
    const body = render(<MarkdownView content={text} />).container.querySelector('.markdown-body')!;
    await waitFor(() => expect(body.hasAttribute('data-rendering')).toBe(false));
    expect(body.hasAttribute('data-rest')).toBe(false);
    expect(body.children.length).toBeGreaterThan(10);
    expect(renderedHtml(body)).toBe(renderMarkdown(text));
  });

  it('draws its guess at the top first and keeps it when the whole agrees', async () => {
    vi.stubGlobal('Worker', HeldWorker);
    const text = `# 제목\n\n${filler(3000)}`;
    const body = render(<MarkdownView content={text} />).container.querySelector('.markdown-body')!;
    await waitFor(() => expect(body.querySelector('h1')).not.toBeNull());
    const top = body.firstElementChild!;
    expect(top.classList.contains('markdown-plain')).toBe(false);
    expect(body.lastElementChild!.classList.contains('markdown-plain')).toBe(true);
    expect(body.hasAttribute('data-rendering')).toBe(false);
    expect(body.getAttribute('data-rest')).toBe('plain');
    HeldWorker.answerAll();
    await waitFor(() => expect(body.hasAttribute('data-rest')).toBe(false));
    expect(body.firstElementChild).toBe(top);
    expect(body.querySelector('.markdown-plain')).toBeNull();
    expect(renderedHtml(body)).toBe(renderMarkdown(text));
  });

  it('replaces its guess when a reference defined further down changes the top', async () => {
    vi.stubGlobal('Worker', HeldWorker);
    const text = `[위][ref]\n\n${filler(3000)}\n\n[ref]: https://example.com/ref`;
    const body = render(<MarkdownView content={text} />).container.querySelector('.markdown-body')!;
    await waitFor(() => expect(body.querySelector('.markdown-chunk:not(.markdown-plain) p')?.textContent).toBe('[위][ref]'));
    HeldWorker.answerAll();
    await waitFor(() => expect(body.hasAttribute('data-rest')).toBe(false));
    expect(body.querySelector('a')?.getAttribute('href')).toBe('https://example.com/ref');
    expect(renderedHtml(body)).toBe(renderMarkdown(text));
  });
});

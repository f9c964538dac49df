import { readFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { act, fireEvent, render, screen } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { MarkdownView, WORKER_THRESHOLD } from '@/boards/MarkdownView';
import { HeldMarkdownWorker } from './heldMarkdownWorker';

function draw(content: string, compact = false): HTMLElement {
  const { container } = render(<MarkdownView content={content} compact={compact} />);
  return container;
}

describe('MarkdownView', () => {
  it('draws nothing for empty or absent content', () => {
    expect(draw('').innerHTML).toBe('');
    expect(render(<MarkdownView />).container.innerHTML).toBe('');
  });

  it('wraps the rendering in markdown-body, adding markdown-compact only when asked', () => {
    expect(draw('text').firstElementChild?.className).toBe('markdown-body');
    expect(draw('text', true).firstElementChild?.className).toBe('markdown-body markdown-compact');
  });

  it('shows raw HTML as literal text and never as elements', () => {
    const body = draw('<script>alert(1)</script>\n\nhi <b onclick="x()">bold</b> <img src=x onerror="y()">');
    expect(body.querySelector('script, b, img')).toBeNull();
    expect(body.textContent).toContain('<script>alert(1)</script>');
    expect(body.textContent).toContain('<b onclick="x()">bold</b>');
  });

  it.each([
    ['[a](https://example.com/x)', 'https://example.com/x'],
    ['[a](http://example.com)', 'http://example.com'],
    ['[a](mailto:me@example.com)', 'mailto:me@example.com'],
    ['[a](irc://irc.example.net/chan)', 'irc://irc.example.net/chan'],
    ['[a](ircs://irc.example.net/chan)', 'ircs://irc.example.net/chan'],
    ['[a](xmpp:me@example.com)', 'xmpp:me@example.com'],
    ['[a](notes/today.md)', 'notes/today.md'],
    ['[a](javascript:alert(1))', ''],
    ['[a](data:text/html,hi)', ''],
    ['[a](file:///etc/passwd)', ''],
    ['[a](vbscript:x)', ''],
  ])('link %s keeps address %j', (source, href) => {
    expect(draw(source).querySelector('a')?.getAttribute('href')).toBe(href);
  });

  it('empties image addresses of other schemes and keeps web and relative ones', () => {
    expect(draw('![i](https://example.com/a.png)').querySelector('img')?.getAttribute('src')).toBe('https://example.com/a.png');
    expect(draw('![i](img/a.png)').querySelector('img')?.getAttribute('src')).toBe('img/a.png');
    expect(draw('![i](javascript:alert(1))').querySelector('img')?.getAttribute('src')).toBe('');
  });

  it('draws task-list boxes disabled, ticked as written', () => {
    const boxes = draw('- [x] done\n- [ ] open').querySelectorAll<HTMLInputElement>('input[type="checkbox"]');
    expect(boxes).toHaveLength(2);
    expect([...boxes].map((b) => [b.disabled, b.checked])).toEqual([
      [true, true],
      [true, false],
    ]);
  });

  it('renders the GitHub extensions: tables, strikethrough, autolinks and footnotes', () => {
    const body = draw('| a | b |\n|---|---|\n| 1 | 2 |\n\n~~gone~~ www.example.com\n\nnote[^1]\n\n[^1]: the note');
    expect(body.querySelectorAll('td')).toHaveLength(2);
    expect(body.querySelector('del')?.textContent).toBe('gone');
    expect(body.querySelector('a[href="http://www.example.com"]')).not.toBeNull();
    expect(body.querySelector('sup a')).not.toBeNull();
    expect(body.textContent).toContain('the note');
  });

  it('gathers many footnotes in the order they were first cited', () => {
    const cites = Array.from({ length: 300 }, (_, i) => `s${i}[^f${i}]`).join(' ');
    const notes = Array.from({ length: 300 }, (_, i) => `[^f${i}]: note ${i}`).join('\n\n');
    const items = draw(`${cites}\n\n${notes}`).querySelectorAll('.footnotes li');
    expect(items).toHaveLength(300);
    expect(items[0].textContent).toContain('note 0');
    expect(items[299].textContent).toContain('note 299');
  });

  it('draws quotes nested fifty deep', () => {
    expect(draw('>'.repeat(50) + ' deep').querySelectorAll('blockquote')).toHaveLength(50);
  });

  // Past the depth the parser descends to, what is left still shows, as plain text, and
  // what follows the deep block is drawn as ever.
  it.each([
    ['a quotation 150 deep', `${'> '.repeat(150)}가장 안쪽 글`, ['가장 안쪽 글']],
    ['a quotation 2,000 deep, then a paragraph', `${'>'.repeat(2000)} 깊은 인용\n\n바깥 문단`, ['깊은 인용', '바깥 문단']],
    ['a list 80 deep', Array.from({ length: 80 }, (_, i) => `${'  '.repeat(i)}- 단계 ${i}`).join('\n'), ['단계 79']],
  ])('keeps the innermost text of %s', (_name, source, texts) => {
    const body = draw(source);
    for (const text of texts) expect(body.textContent).toContain(text);
    if (texts.length > 1) expect(body.querySelector('.markdown-body > p')?.textContent).toBe(texts.at(-1));
  });

  it.each([
    ['a ~~~three~~~ b', 'a ~~~three~~~ b', null],
    ['a ~~~~four~~~~ b', 'a ~~~~four~~~~ b', null],
    ['a ~~two~~ b', 'a two b', 'two'],
    ['~~a ~~~ b~~', 'a ~~~ b', 'a ~~~ b'],
  ])('strikes only with runs of two tildes: %j', (source, text, struck) => {
    const body = draw(source);
    expect(body.textContent!.trim()).toBe(text);
    expect(body.querySelector('del')?.textContent ?? null).toBe(struck);
  });

  // The page's policy refuses style attributes: alignment comes from classes.
  it('aligns table columns with classes, never with style attributes', () => {
    const body = draw('| l | c | r | n |\n|:--|:-:|--:|---|\n| 1 | 2 | 3 | 4 |');
    expect(body.querySelector('[style]')).toBeNull();
    const classes = (selector: string) => [...body.querySelectorAll(selector)].map((cell) => cell.className);
    expect(classes('th')).toEqual(['align-left', 'align-center', 'align-right', '']);
    expect(classes('td')).toEqual(['align-left', 'align-center', 'align-right', '']);
    const css = readFileSync(path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../../ui/styles/markdown.css'), 'utf8');
    expect(css).toMatch(/\.markdown-body \.align-center \{\s*text-align: center;/);
    expect(css).toMatch(/\.markdown-body \.align-right \{\s*text-align: right;/);
  });

  it('gives the footnotes a Korean heading for screen readers that the stylesheet hides', () => {
    const heading = draw('a[^1]\n\n[^1]: b').querySelector('.footnotes h2');
    expect(heading?.className).toBe('sr-only');
    expect(heading?.textContent).toBe('각주');
    // The page's one rule for such text, in the shared stylesheet.
    const css = readFileSync(path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../../ui/styles/shared.css'), 'utf8');
    const rule = css.slice(css.indexOf('\n.sr-only {'));
    expect(rule.slice(0, rule.indexOf('}'))).toMatch(/position: absolute;[\s\S]*width: 1px;[\s\S]*overflow: hidden;[\s\S]*clip: rect\(0, 0, 0, 0\)/);
  });

  // A link click that the shell would not open must not navigate the page away from the
  // open dialog; web and mail links are left to the shell.
  it.each([
    ['[a](https://example.com/x)', true],
    ['[a](http://example.com)', true],
    ['[a](mailto:me@example.com)', true],
    ['[a](./foo)', false],
    ['[a](notes/today.md)', false],
    ['[a](javascript:alert(1))', false],
    ['[a](irc://irc.example.net/chan)', false],
    ['a[^1]\n\n[^1]: b', false],
  ])('a click on the link of %j is left to the shell: %s', (source, leftToShell) => {
    const link = draw(source).querySelector('a')!;
    expect(fireEvent.click(link)).toBe(leftToShell);
  });

  it('shows a large text as plain text first and renders it away from the drawing', () => {
    vi.useFakeTimers();
    vi.stubGlobal('Worker', HeldMarkdownWorker);
    try {
      const big = `# Title\n\n${'word '.repeat(WORKER_THRESHOLD / 5)}\n\n**end**`;
      const body = draw(big);
      const plain = body.querySelector('.markdown-body')!;
      expect(plain.getAttribute('data-rendering')).toBe('true');
      expect(plain.textContent).toBe(big);
      expect(plain.querySelector('h1')).toBeNull();
      expect(HeldMarkdownWorker.held.length).toBeGreaterThan(0);
      act(() => {
        HeldMarkdownWorker.answerAll();
        vi.runAllTimers();
      });
      expect(screen.getByRole('heading', { name: 'Title' }).tagName).toBe('H1');
      expect(body.querySelector('.markdown-body strong')?.textContent).toBe('end');
      expect(body.querySelector('[data-rendering]')).toBeNull();
    } finally {
      HeldMarkdownWorker.held = [];
      vi.useRealTimers();
      vi.unstubAllGlobals();
    }
  });
});

import { render } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { MarkdownView } from '@/boards/MarkdownView';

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
});

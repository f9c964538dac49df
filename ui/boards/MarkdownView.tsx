import { useLayoutEffect, useMemo, useRef, type MouseEvent } from 'react';
import { drawLargeMarkdown } from './markdownProgressive';
import { renderMarkdown } from './markdownRender';

export { renderMarkdown } from './markdownRender';

export interface MarkdownViewProps {
  content?: string | null;
  compact?: boolean;
}

// Up to this size a description renders within one frame on the window's thread; larger
// ones render in a worker while their plain text is shown.
export const WORKER_THRESHOLD = 20 * 1024;

// Links to web and mail addresses are left to the shell, which opens them in the system's
// programs. Any other link (an emptied address, a relative one, a footnote jump) would
// navigate the page itself and lose the open dialog, so its click does nothing.
const OPENED_BY_SHELL = /^(https?|mailto):/i;

function keepPageInPlace(event: MouseEvent<HTMLDivElement>) {
  const target = event.target as Element | null;
  const link = target?.closest?.('a');
  if (!link || !event.currentTarget.contains(link)) return;
  if (!OPENED_BY_SHELL.test(link.getAttribute('href') ?? '')) event.preventDefault();
}

function SmallMarkdown({ text, className }: { text: string; className: string }) {
  const html = useMemo(() => renderMarkdown(text), [text]);
  return <div className={className} onClick={keepPageInPlace} dangerouslySetInnerHTML={{ __html: html }} />;
}

// The box's children are drawn outside React, in steps (see drawLargeMarkdown).
function LargeMarkdown({ text, className }: { text: string; className: string }) {
  const box = useRef<HTMLDivElement>(null);
  useLayoutEffect(() => drawLargeMarkdown(box.current!, text), [text]);
  return <div ref={box} className={className} onClick={keepPageInPlace} />;
}

export function MarkdownView({ content, compact = false }: MarkdownViewProps) {
  const text = content ?? '';
  if (!text) return null;
  const className = compact ? 'markdown-body markdown-compact' : 'markdown-body';
  return text.length > WORKER_THRESHOLD ? <LargeMarkdown text={text} className={className} /> : <SmallMarkdown text={text} className={className} />;
}

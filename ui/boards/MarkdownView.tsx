import { useEffect, useMemo, useState, type MouseEvent } from 'react';
import { renderMarkdown } from './markdownRender';
import MarkdownWorker from './markdownWorker?worker&inline';

export { renderMarkdown } from './markdownRender';

export interface MarkdownViewProps {
  content?: string | null;
  compact?: boolean;
}

// Up to this size a description renders within one frame on the window's thread; larger
// ones render in a worker while their plain text is shown.
export const WORKER_THRESHOLD = 20 * 1024;

type Waiting = (html: string) => void;

let worker: Worker | null = null;
let lastRequest = 0;
const waiting = new Map<number, Waiting>();

function renderAway(text: string, done: Waiting): () => void {
  const id = ++lastRequest;
  if (typeof Worker === 'undefined') {
    // Without workers (the test environment) the rendering still never happens inside
    // the drawing that asked for it.
    const timer = setTimeout(() => done(renderMarkdown(text)), 0);
    return () => clearTimeout(timer);
  }
  if (!worker) {
    worker = new MarkdownWorker();
    worker.onmessage = (event: MessageEvent<{ id: number; html: string }>) => {
      const callback = waiting.get(event.data.id);
      waiting.delete(event.data.id);
      callback?.(event.data.html);
    };
  }
  waiting.set(id, done);
  worker.postMessage({ id, text });
  return () => waiting.delete(id);
}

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

function useRenderedHtml(content: string): string | null {
  const large = content.length > WORKER_THRESHOLD;
  const small = useMemo(() => (large || !content ? '' : renderMarkdown(content)), [content, large]);
  const [rendered, setRendered] = useState<{ text: string; html: string } | null>(null);
  useEffect(() => {
    if (!large) return undefined;
    return renderAway(content, (html) => setRendered({ text: content, html }));
  }, [content, large]);
  if (!large) return small;
  return rendered && rendered.text === content ? rendered.html : null;
}

export function MarkdownView({ content, compact = false }: MarkdownViewProps) {
  const text = content ?? '';
  const html = useRenderedHtml(text);
  if (!text) return null;
  const className = compact ? 'markdown-body markdown-compact' : 'markdown-body';
  if (html === null) {
    return (
      <div className={className} data-rendering="true" style={{ whiteSpace: 'pre-wrap' }}>
        {text}
      </div>
    );
  }
  return <div className={className} onClick={keepPageInPlace} dangerouslySetInnerHTML={{ __html: html }} />;
}

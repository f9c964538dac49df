import { micromark } from 'micromark';
import { gfm, gfmHtml } from 'micromark-extension-gfm';
import { useMemo } from 'react';

export interface MarkdownViewProps {
  content?: string | null;
  compact?: boolean;
}

// CommonMark with the GitHub extensions, compiled by the parser's own safe HTML writer:
// raw HTML in the text comes out escaped, link addresses keep only the web schemes,
// irc, ircs, mailto and xmpp (image addresses only the web schemes), any other becomes
// empty, and task-list boxes are written disabled. Nothing unescaped from the text
// reaches the page.
export function renderMarkdown(content: string): string {
  return micromark(content, { extensions: [gfm()], htmlExtensions: [gfmHtml()] });
}

export function MarkdownView({ content, compact = false }: MarkdownViewProps) {
  const html = useMemo(() => (content ? renderMarkdown(content) : ''), [content]);
  if (!content) return null;
  return (
    <div
      className={compact ? 'markdown-body markdown-compact' : 'markdown-body'}
      dangerouslySetInnerHTML={{ __html: html }}
    />
  );
}

import { renderMarkdown } from './markdownRender';

// Renders large descriptions away from the window's thread; each answer carries the
// number of the request it answers so the page can drop answers it no longer wants.
self.onmessage = (event: MessageEvent<{ id: number; text: string }>) => {
  const { id, text } = event.data;
  self.postMessage({ id, html: renderMarkdown(text) });
};

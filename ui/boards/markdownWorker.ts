import { answerFor } from './markdownAnswer';

// Renders large descriptions away from the window's thread, as chunks; the page draws its
// own guess at the top meanwhile. Each answer carries the number of the request it
// answers so the page can drop answers it no longer wants.
self.onmessage = (event: MessageEvent<{ id: number; text: string }>) => {
  self.postMessage(answerFor(event.data.id, event.data.text));
};

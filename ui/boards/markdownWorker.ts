import { answerInSteps } from './markdownAnswer';

// Renders large descriptions away from the window's thread: the top first, then the whole
// as chunks. Each answer carries the number of the request it answers so the page can drop
// answers it no longer wants.
self.onmessage = (event: MessageEvent<{ id: number; text: string }>) => {
  answerInSteps(event.data.id, event.data.text, (answer) => self.postMessage(answer));
};

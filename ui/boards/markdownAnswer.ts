import { groupIntoChunks } from './markdownChunks';
import { confirmedBlocks, guessFirstBlocks, HEAD_LENGTH, renderMarkdownBlocks } from './markdownRender';

// What the rendering worker answers to a request (`id` is its number), in two steps:
// - `head`: the rendering of the text's first blocks, guessed from its head alone, and
//   where in the text the first block not guessed starts; none when no guess can be made;
// - `whole`: the whole rendering as chunks. When the guess equals the whole render's first
//   blocks, the first chunk begins with the guess's HTML and `keptLength` is its length, so
//   the drawn top can stay; otherwise `keptLength` is 0.
export type WorkerAnswer =
  | { id: number; step: 'head'; html: string; restOffset: number }
  | { id: number; step: 'whole'; chunks: string[]; keptLength: number };

export function answerInSteps(id: number, text: string, post: (answer: WorkerAnswer) => void): void {
  const guess = guessFirstBlocks(text, HEAD_LENGTH);
  const head = guess ? guess.blocks.join('') : '';
  if (guess) post({ id, step: 'head', html: head, restOffset: guess.restOffset });
  const blocks = renderMarkdownBlocks(text).map((block) => block.html);
  const kept = guess ? confirmedBlocks(guess.blocks, blocks) : 0;
  post({ id, step: 'whole', chunks: groupIntoChunks(blocks, kept), keptLength: kept ? head.length : 0 });
}

import { groupIntoChunks } from './markdownChunks';
import { confirmedBlocks, guessFirstBlocks, HEAD_LENGTH, renderMarkdownBlocks } from './markdownRender';

// What the rendering worker answers: the whole rendering as chunks. When the page's guess
// at the top (guessFirstBlocks, made the same way there) equals the whole render's first
// blocks, the first chunk begins with the guess's HTML and `keptLength` is its length, so
// the drawn top can stay; otherwise `keptLength` is 0. `id` is the request's number.
export interface WorkerAnswer {
  id: number;
  chunks: string[];
  keptLength: number;
}

export function answerFor(id: number, text: string): WorkerAnswer {
  const blocks = renderMarkdownBlocks(text).map((block) => block.html);
  const guess = guessFirstBlocks(text, HEAD_LENGTH);
  const kept = guess ? confirmedBlocks(guess.blocks, blocks) : 0;
  return { id, chunks: groupIntoChunks(blocks, kept), keptLength: kept ? guess!.blocks.join('').length : 0 };
}

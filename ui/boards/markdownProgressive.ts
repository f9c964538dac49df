import { groupIntoChunks, plainPieces } from './markdownChunks';
import type { WorkerAnswer } from './markdownAnswer';
import { guessFirstBlocks, HEAD_LENGTH, renderMarkdownBlocks } from './markdownRender';
import MarkdownWorker from './markdownWorker?worker&inline';

// Guesses at a chunk's height while the engine skips it, so the scroll bar is about right
// before it has been drawn; a drawn chunk keeps its real height.
const PX_PER_HTML_CHAR = 0.3;
const PX_PER_PLAIN_CHAR = 0.6;
// Parsing on the window's thread per task while the chunks are made.
const PARSE_BUDGET_MS = 8;

type Listener = (chunks: string[], keptLength: number) => void;

let worker: Worker | null = null;
let lastRequest = 0;
const listening = new Map<number, Listener>();

function renderAway(text: string, listener: Listener): () => void {
  const id = ++lastRequest;
  if (typeof Worker === 'undefined') {
    // Without workers (the test environment) the rendering still never happens inside
    // the drawing that asked for it.
    const timer = setTimeout(() => listener(groupIntoChunks(renderMarkdownBlocks(text).map((b) => b.html), 0), 0), 0);
    return () => clearTimeout(timer);
  }
  if (!worker) {
    worker = new MarkdownWorker();
    worker.onmessage = (event: MessageEvent<WorkerAnswer>) => {
      const { id, chunks, keptLength } = event.data;
      const listener = listening.get(id);
      listening.delete(id);
      listener?.(chunks, keptLength);
    };
  }
  listening.set(id, listener);
  worker.postMessage({ id, text });
  return () => listening.delete(id);
}

function chunk(html: string, estimate: number, plain = false): HTMLDivElement {
  const div = document.createElement('div');
  div.className = plain ? 'markdown-chunk markdown-plain' : 'markdown-chunk';
  div.style.containIntrinsicSize = `auto ${Math.round(estimate)}px`;
  if (plain) div.textContent = html;
  else div.innerHTML = html;
  return div;
}

const plainChunks = (text: string) => plainPieces(text).map((piece) => chunk(piece, piece.length * PX_PER_PLAIN_CHAR, true));

// Draws a long description into `box`: its plain text at once, then in a task of its own
// a guess at the top of the rendering (the rest still plain), then the whole rendering from
// the worker. The whole is parsed into chunks away from the page over several tasks, so the
// window keeps answering and draws no frame for it, and swapped in at once; the top stays
// in place when the guess proved right. `data-rendering` marks the box while it shows
// nothing but plain text, `data-rest` while the rest below the guess is still plain or the
// whole is on its way in. Answers a function that stops whatever is still to come.
export function drawLargeMarkdown(box: HTMLElement, text: string): () => void {
  let timer: ReturnType<typeof setTimeout> | undefined;
  let guessShown: string | null = null;
  box.setAttribute('data-rendering', 'true');
  box.replaceChildren(...plainChunks(text));
  // Without workers (the test environment) the whole arrives in one step, unguessed.
  const inOneGo = typeof Worker === 'undefined';
  if (!inOneGo) {
    timer = setTimeout(() => {
      const guess = guessFirstBlocks(text, HEAD_LENGTH);
      if (!guess) return;
      guessShown = guess.blocks.join('');
      box.replaceChildren(chunk(guessShown, 0), ...plainChunks(text.slice(guess.restOffset)));
      box.removeAttribute('data-rendering');
      box.setAttribute('data-rest', 'plain');
    }, 0);
  }

  const stop = renderAway(text, (chunks, keptLength) => {
    clearTimeout(timer);
    const top = guessShown !== null && keptLength === guessShown.length ? box.firstElementChild : null;
    const parsed: HTMLElement[] = [];
    const parseFrom = (from: number) => {
      const started = performance.now();
      let next = from;
      while (next < chunks.length && (inOneGo || next === from || performance.now() - started < PARSE_BUDGET_MS)) {
        parsed.push(chunk(chunks[next], chunks[next].length * PX_PER_HTML_CHAR));
        next++;
      }
      if (next < chunks.length) {
        timer = setTimeout(() => parseFrom(next), 0);
        return;
      }
      if (top) {
        top.insertAdjacentHTML('beforeend', chunks[0].slice(keptLength));
        box.replaceChildren(top, ...parsed);
      } else {
        box.replaceChildren(...parsed);
      }
      box.removeAttribute('data-rendering');
      box.removeAttribute('data-rest');
    };
    parseFrom(top ? 1 : 0);
  });
  return () => {
    stop();
    clearTimeout(timer);
  };
}

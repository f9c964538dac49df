import { plainBlocks, plainRuns } from './markdownChunks';
import type { WorkerAnswer } from './markdownAnswer';
import MarkdownWorker from './markdownWorker?worker&inline';

// Guesses at a chunk's height while the engine skips it, so the scroll bar is about right
// before it has been drawn; a drawn chunk keeps its real height.
const PX_PER_HTML_CHAR = 0.3;
const PX_PER_PLAIN_CHAR = 0.6;
// Parsing of the answer's HTML on the window's thread per task while the chunks are made.
const PARSE_BUDGET_MS = 8;
type Listener = (answer: WorkerAnswer) => void;

let worker: Worker | null = null;
let lastRequest = 0;
const listening = new Map<number, Listener>();

function renderAway(text: string, listener: Listener): () => void {
  const id = ++lastRequest;
  if (!worker) {
    worker = new MarkdownWorker();
    worker.onmessage = (event: MessageEvent<WorkerAnswer>) => listening.get(event.data.id)?.(event.data);
  }
  listening.set(id, listener);
  worker.postMessage({ id, text });
  return () => listening.delete(id);
}

// Starting the worker (compiling its script, then its link patterns on the first text)
// took about half a second of a first long preview on a busy machine; done while the
// window is idle, it is off the first preview the user opens. Its answers go unheard.
export function warmMarkdownWorker(): void {
  renderAway('https://example.com www.example.com mail@example.com', () => {})();
}

function chunk(html: string, estimate: number, plain = false): HTMLDivElement {
  const div = document.createElement('div');
  div.className = plain ? 'markdown-chunk markdown-plain' : 'markdown-chunk';
  div.style.containIntrinsicSize = `auto ${Math.round(estimate)}px`;
  if (plain) div.append(...plainRuns(html));
  else div.innerHTML = html;
  return div;
}

const plainChunk = (piece: string) => chunk(piece, piece.length * PX_PER_PLAIN_CHAR, true);

// Draws a long description into `box`: its plain text at once, then what the worker sends:
// the rendered top (the rest still plain), then the whole rendering. The whole arrives as
// chunks of HTML that are parsed over several tasks, so the window keeps answering and
// draws no frame for it, and swapped in at once; the top stays in place when the guess
// proved right. `data-rendering` marks the box while it shows nothing but plain text,
// `data-rest` while the rest below the top is still plain or the whole is on its way in.
// Answers a function that stops whatever is still to come.
export function drawLargeMarkdown(box: HTMLElement, text: string): () => void {
  let timer: ReturnType<typeof setTimeout> | undefined;
  let headLength = 0;
  const plain = plainBlocks(text);

  // The rendered top takes the place of the plain text before `restOffset`; the plain
  // blocks after it stay as they are, the one it falls in keeps its rest.
  const showHead = (html: string, restOffset: number) => {
    let covered = 0;
    let drawn = 0;
    while (drawn < plain.length && covered + plain[drawn].length <= restOffset) covered += plain[drawn++].length;
    for (let i = 0; i < drawn; i++) box.firstElementChild!.remove();
    if (covered < restOffset && box.firstElementChild) {
      box.firstElementChild.replaceWith(plainChunk(plain[drawn].slice(restOffset - covered)));
    }
    box.prepend(chunk(html, 0));
  };

  const showWhole = (chunks: string[], keptLength: number) => {
    const top = headLength > 0 && keptLength === headLength ? box.firstElementChild : null;
    const parsed: HTMLElement[] = [];
    const parseFrom = (from: number) => {
      const started = performance.now();
      let next = from;
      while (next < chunks.length && (next === from || performance.now() - started < PARSE_BUDGET_MS)) {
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
  };

  // The worker starts on the text before the plain text is drawn: its top can then be
  // ready by the time the first frame is.
  const stop = renderAway(text, (answer) => {
    if (answer.step === 'head') {
      headLength = answer.html.length;
      showHead(answer.html, answer.restOffset);
      box.removeAttribute('data-rendering');
      box.setAttribute('data-rest', 'plain');
      return;
    }
    stop();
    showWhole(answer.chunks, answer.keptLength);
  });
  box.setAttribute('data-rendering', 'true');
  box.replaceChildren(...plain.map(plainChunk));
  return () => {
    stop();
    clearTimeout(timer);
  };
}

import type { StateCore, Token } from 'markdown-it';

// The engine lays out a block in one go, and a single run of text in time that grows with
// the square of its length. A top-level list or paragraph beyond these sizes is therefore
// written as several blocks that the stylesheet joins without a gap: lists by their items
// (an ordered part keeps its numbers with `start`), paragraphs at a line end or a space.
export const LIST_PART_ITEMS = 100;
export const PARAGRAPH_PART_CHARS = 8 * 1024;

// Classes of the parts: every part but the last "continues", every part but the first is
// "continued".
const CONTINUES = 'part-continues';
const CONTINUED = 'part-continued';

function partOpen(open: Token, index: number, count: number, start?: number): Token {
  const part = Object.assign(Object.create(Object.getPrototypeOf(open)) as Token, open);
  part.attrs = open.attrs ? open.attrs.map(([name, value]) => [name, value] as [string, string]) : null;
  const classes = [index < count - 1 ? CONTINUES : '', index > 0 ? CONTINUED : ''].filter(Boolean).join(' ');
  if (classes) part.attrJoin('class', classes);
  if (start !== undefined) {
    if (start === 1) part.attrs = part.attrs?.filter(([name]) => name !== 'start') ?? null;
    else part.attrSet('start', String(start));
  }
  return part;
}

// The list's items as runs of tokens; `tokens[open]` opens the list, `tokens[close]`
// closes it.
function listItems(tokens: Token[], open: number, close: number): Token[][] {
  const items: Token[][] = [];
  let depth = 0;
  let from = open + 1;
  for (let i = open + 1; i < close; i++) {
    depth += tokens[i].nesting;
    if (depth === 0) {
      items.push(tokens.slice(from, i + 1));
      from = i + 1;
    }
  }
  return items;
}

function append(out: Token[], tokens: readonly Token[]): void {
  for (const token of tokens) out.push(token);
}

function splitList(tokens: Token[], open: number, close: number, out: Token[]): void {
  const items = listItems(tokens, open, close);
  if (items.length <= LIST_PART_ITEMS) {
    append(out, tokens.slice(open, close + 1));
    return;
  }
  const count = Math.ceil(items.length / LIST_PART_ITEMS);
  const first = Number(tokens[open].attrGet('start') ?? 1);
  const ordered = tokens[open].type === 'ordered_list_open';
  for (let part = 0; part < count; part++) {
    const partItems = items.slice(part * LIST_PART_ITEMS, (part + 1) * LIST_PART_ITEMS);
    const partStart = partOpen(tokens[open], part, count, ordered ? first + part * LIST_PART_ITEMS : undefined);
    // A part starts at its first item's line, so a guess cut inside the list can tell
    // where the parts it could not finish begin.
    partStart.map = partItems[0][0].map ?? partStart.map;
    out.push(partStart);
    for (const item of partItems) append(out, item);
    out.push(tokens[close]);
  }
}

const weight = (token: Token) => token.content.length + 8;

function textToken(state: StateCore, content: string): Token {
  const token = new state.Token('text', '', 0);
  token.content = content;
  return token;
}

// Where a text that would take the run past its size is cut (-1: not at all): at its last
// space within the room left, else its first space after that; a text with no space that
// is longer than a run itself anywhere (never between the halves of a surrogate pair).
function cutAt(content: string, size: number): number {
  if (size + content.length <= PARAGRAPH_PART_CHARS) return -1;
  const room = Math.max(0, PARAGRAPH_PART_CHARS - size);
  let at = content.lastIndexOf(' ', room);
  if (at < 0) at = content.indexOf(' ', room);
  if (at < 0 && content.length > PARAGRAPH_PART_CHARS) {
    at = Math.max(1, room);
    const code = content.charCodeAt(at - 1);
    if (code >= 0xd800 && code <= 0xdbff) at++;
  }
  return at < content.length ? at : -1;
}

// The paragraph's inline tokens as runs of about PARAGRAPH_PART_CHARS, cut only outside
// links and emphasis: at a line end (dropped), at a space (dropped), inside a text with no
// space that is itself longer than a run (never between the halves of a surrogate pair),
// or, after twice a run's size with none of these, between any two tokens.
function paragraphRuns(children: Token[], state: StateCore): Token[][] {
  const runs: Token[][] = [];
  let run: Token[] = [];
  let size = 0;
  let depth = 0;
  const endRun = () => {
    if (run.length) runs.push(run);
    run = [];
    size = 0;
  };
  for (const child of children) {
    let token: Token | null = child;
    while (token) {
      if (depth === 0 && token.type === 'softbreak' && size >= PARAGRAPH_PART_CHARS) {
        endRun();
        break;
      }
      // Text that runs on this long without a space or a line end is broken by the engine
      // wherever it likes anyway (long words are broken to fit), so it may end a part at
      // any token, emphasis included.
      if (depth === 0 && size >= 2 * PARAGRAPH_PART_CHARS) endRun();
      const at = depth === 0 && token.type === 'text' ? cutAt(token.content, size) : -1;
      if (at < 0) {
        depth += token.nesting;
        run.push(token);
        size += weight(token);
        break;
      }
      const before = token.content.slice(0, at);
      const after = token.content.slice(token.content[at] === ' ' ? at + 1 : at);
      if (before) run.push(textToken(state, before));
      endRun();
      token = after ? textToken(state, after) : null;
    }
  }
  endRun();
  return runs;
}

function splitParagraph(tokens: Token[], open: number, state: StateCore, out: Token[]): void {
  const inline = tokens[open + 1];
  const children = inline.children ?? [];
  const total = children.reduce((sum, token) => sum + weight(token), 0);
  const runs = total > PARAGRAPH_PART_CHARS ? paragraphRuns(children, state) : [];
  if (runs.length < 2) {
    append(out, tokens.slice(open, open + 3));
    return;
  }
  for (const [index, run] of runs.entries()) {
    const part = Object.assign(Object.create(Object.getPrototypeOf(inline)) as Token, inline);
    part.children = run;
    part.content = '';
    out.push(partOpen(tokens[open], index, runs.length), part, tokens[open + 2]);
  }
}

export function splitLongBlocks(state: StateCore): void {
  const tokens = state.tokens;
  const out: Token[] = [];
  let depth = 0;
  for (let i = 0; i < tokens.length; i++) {
    const token = tokens[i];
    if (depth === 0 && (token.type === 'bullet_list_open' || token.type === 'ordered_list_open')) {
      let close = i;
      for (let inner = 0; close < tokens.length; close++) {
        inner += tokens[close].nesting;
        if (inner === 0) break;
      }
      splitList(tokens, i, close, out);
      i = close;
      continue;
    }
    if (depth === 0 && token.type === 'paragraph_open' && tokens[i + 1]?.type === 'inline' && !token.hidden) {
      splitParagraph(tokens, i, state, out);
      i += 2;
      continue;
    }
    depth += token.nesting;
    out.push(token);
  }
  state.tokens = out;
}

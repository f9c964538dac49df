import MarkdownIt, { type StateCore, type Token } from 'markdown-it';
import footnote from 'markdown-it-footnote';
import { splitLongBlocks } from './markdownParts';
import { addPreviewRules } from './markdownRules';

// Link addresses may use these schemes; image addresses only the web ones. Any other
// scheme empties the address. An address counts as relative (and stays) when it has no
// colon before its first slash, question mark or number sign.
const LINK_SCHEME = /^(https?|ircs?|mailto|xmpp)$/i;
const IMAGE_SCHEME = /^https?$/i;

export function safeAddress(address: string, allowed: RegExp): string {
  const colon = address.indexOf(':');
  if (colon < 0) return address;
  for (const stop of ['/', '?', '#']) {
    const at = address.indexOf(stop);
    if (at > -1 && at < colon) return address;
  }
  return allowed.test(address.slice(0, colon)) ? address : '';
}

// The parser's own check would drop a link with a refused address back to literal text;
// every address is accepted here and the refused ones are emptied after parsing, so a
// link stays a (dead) link.
function emptyRefusedAddresses(state: StateCore): void {
  for (const block of state.tokens) {
    if (!block.children) continue;
    for (const token of block.children) {
      if (token.type === 'link_open') {
        token.attrSet('href', safeAddress(token.attrGet('href') ?? '', LINK_SCHEME));
      } else if (token.type === 'image') {
        token.attrSet('src', safeAddress(token.attrGet('src') ?? '', IMAGE_SCHEME));
      }
    }
  }
}

const LINK_HINT = /[:@]|\/\/|www\./i;

const TASK_MARKER = /^\[([ xX])\][ \t]/;

// GitHub task lists: a list item whose paragraph starts with "[ ] " or "[x] " gets a box
// that is drawn disabled, so the preview can never be mistaken for an editor.
function taskListBoxes(state: StateCore): void {
  const tokens = state.tokens;
  for (let i = 2; i < tokens.length; i++) {
    const inline = tokens[i];
    if (inline.type !== 'inline' || tokens[i - 1].type !== 'paragraph_open' || tokens[i - 2].type !== 'list_item_open') continue;
    const first = inline.children?.[0];
    const marker = first && first.type === 'text' ? TASK_MARKER.exec(first.content) : null;
    if (!first || !marker) continue;
    first.content = first.content.slice(marker[0].length);
    const box = new state.Token('task_box', 'input', 0);
    box.meta = { checked: marker[1] !== ' ' };
    inline.children!.unshift(box);
  }
}

// The footnote plugin gathers its notes at the end by concatenating each note's tokens
// onto the whole token list, which is quadratic in the number of notes (4,000 notes took
// half a minute). While it runs, the list is one whose concat appends in place; array
// methods that make new lists (its filter) keep that kind.
class AppendInPlace<T> extends Array<T> {
  override concat(...lists: (T | ConcatArray<T>)[]): T[] {
    for (const list of lists) {
      if (Array.isArray(list)) for (const item of list) this.push(item);
      else this.push(list as T);
    }
    return this;
  }
}

function createRenderer(): MarkdownIt {
  const md = new MarkdownIt('default', { html: false, linkify: true, typographer: false });
  // As on GitHub, bare domains ("example.com") stay text; addresses starting with "www."
  // or a scheme, and mail addresses, become links.
  md.linkify.set({ fuzzyLink: true });
  const findLinks = md.linkify.match.bind(md.linkify);
  md.linkify.match = (text: string) =>
    (findLinks(text) ?? []).filter((found) => found.schema !== '' || /^www\./i.test(found.raw));
  // Every link kept above holds a colon or "//" (a scheme), an at sign (a mail address) or
  // "www."; text with none of them skips the search for bare domains, which took most of
  // the time on ordinary prose.
  const mayHoldLinks = md.linkify.test.bind(md.linkify);
  md.linkify.test = (text: string) => LINK_HINT.test(text) && mayHoldLinks(text);
  md.validateLink = () => true;
  md.use(footnote);
  md.core.ruler.before('footnote_tail', 'footnote_tail_linear', (state) => {
    state.tokens = AppendInPlace.from(state.tokens);
  });
  md.core.ruler.after('footnote_tail', 'footnote_tail_plain', (state) => {
    state.tokens = Array.from(state.tokens);
  });
  addPreviewRules(md);
  md.core.ruler.push('task_boxes', taskListBoxes);
  md.core.ruler.push('safe_addresses', emptyRefusedAddresses);
  md.core.ruler.push('long_blocks_in_parts', splitLongBlocks);
  md.renderer.rules.s_open = () => '<del>';
  md.renderer.rules.s_close = () => '</del>';
  md.renderer.rules.task_box = (tokens: Token[], idx: number) =>
    (tokens[idx].meta as { checked: boolean }).checked
      ? '<input type="checkbox" disabled="" checked="" /> '
      : '<input type="checkbox" disabled="" /> ';
  // The footnotes get a heading for screen readers (hidden on screen by the stylesheet)
  // instead of a visible rule above them.
  md.renderer.rules.footnote_block_open = () =>
    '<section class="footnotes"><h2 class="sr-only">각주</h2>\n<ol class="footnotes-list">\n';
  return md;
}

let renderer: MarkdownIt | null = null;

// The first text with a link in it builds and compiles the link finder's patterns, some
// 50 ms on the window's thread here; doing it while the window is idle takes that off the
// first preview the user opens.
export function warmMarkdownRenderer(): void {
  renderMarkdown('https://example.com www.example.com mail@example.com');
}

// CommonMark with the GitHub extensions (tables, task lists, strikethrough, autolinks,
// footnotes). Raw HTML is escaped as text, refused addresses are emptied, and the time
// taken grows in proportion to the text, whatever its shape.
export function renderMarkdown(content: string): string {
  renderer ??= createRenderer();
  return renderer.render(content);
}

// The document as its top-level blocks, in order, the footnotes' section last; joined they
// are exactly renderMarkdown(content). `line` is the block's first source line (-1 for the
// footnotes' section, which has no place in the source).
export interface RenderedBlock {
  html: string;
  line: number;
}

export function renderMarkdownBlocks(content: string): RenderedBlock[] {
  renderer ??= createRenderer();
  const env = {};
  const tokens = renderer.parse(content, env);
  const blocks: RenderedBlock[] = [];
  let start = 0;
  let depth = 0;
  // Depth rather than the tokens' level: the footnotes' section is built at level 0 throughout.
  for (let i = 0; i < tokens.length; i++) {
    depth += tokens[i].nesting;
    if (depth !== 0) continue;
    blocks.push({ html: renderer.renderer.render(tokens.slice(start, i + 1), renderer.options, env), line: tokens[start].map?.[0] ?? -1 });
    start = i + 1;
  }
  return blocks;
}

// A guess at the document's first blocks from its head alone, so the top of a long text can
// be drawn before the whole is parsed. The head's last block is dropped (it may go on past
// the cut), and with it the parts of a long paragraph that share its first line; a
// reference or footnote defined further down can still make a guessed block differ from
// the whole render, so the guess is only kept where it equals it (`confirmedBlocks`).
// `restOffset` is where in the text the first block not guessed starts.
export interface FirstBlocks {
  blocks: string[];
  restOffset: number;
}

// A little more source than the dialog shows at once.
export const HEAD_LENGTH = 3 * 1024;

export function guessFirstBlocks(content: string, headLength: number): FirstBlocks | null {
  const cut = content.lastIndexOf('\n', headLength);
  if (cut <= 0) return null;
  const head = renderMarkdownBlocks(content.slice(0, cut + 1)).filter((block) => block.line >= 0);
  const blocks = head.slice();
  let next = blocks.pop();
  // The parts of a long paragraph share its first line: those before the cut go too.
  while (next && blocks.length > 0 && blocks[blocks.length - 1].line === next.line) next = blocks.pop();
  if (!next) return null;
  // A head that is the start of one block running on past it (lines without a blank one
  // between them, a long list) is drawn as far as it goes: it reads as the top will, and
  // is kept only where it proves equal to the whole's first blocks.
  if (blocks.length === 0) return { blocks: head.map((block) => block.html), restOffset: cut + 1 };
  let restOffset = 0;
  for (let line = 0; line < next.line; line++) restOffset = content.indexOf('\n', restOffset) + 1;
  return { blocks: blocks.map((block) => block.html), restOffset };
}

// How many of the guessed blocks equal the whole render's first blocks: all or none.
export function confirmedBlocks(guess: readonly string[], whole: readonly string[]): number {
  return guess.every((html, i) => whole[i] === html) ? guess.length : 0;
}

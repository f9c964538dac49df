import type MarkdownIt from 'markdown-it';
import type { StateBlock, StateCore, StateInline } from 'markdown-it';

// The page's policy refuses style attributes, so the parser's `style="text-align:…"` on
// table cells would leave every column at the left; the alignment travels as a class that
// the stylesheet draws.
const ALIGNMENT = /^text-align:(left|center|right)$/;

function alignCellsWithClasses(state: StateCore): void {
  for (const token of state.tokens) {
    if (token.type !== 'th_open' && token.type !== 'td_open') continue;
    const aligned = ALIGNMENT.exec(token.attrGet('style') ?? '');
    token.attrs = aligned ? [['class', `align-${aligned[1]}`]] : null;
  }
}

// The block parser stops descending at the nesting limit (which keeps its recursion off
// the stack's end) and drops whatever lies deeper. Text the user wrote is never lost:
// below the limit the remaining source shows as one plain paragraph.
function keepTextBeyondNesting(md: MarkdownIt): void {
  const tokenizeBlocks = md.block.tokenize.bind(md.block);
  const maxNesting = (md.options as { maxNesting?: number }).maxNesting ?? 100;
  md.block.tokenize = (state: StateBlock, startLine: number, endLine: number) => {
    if (state.level < maxNesting) {
      tokenizeBlocks(state, startLine, endLine);
      return;
    }
    const line = state.skipEmptyLines(startLine);
    state.line = endLine;
    if (line >= endLine || state.sCount[line] < state.blkIndent) {
      state.line = line;
      return;
    }
    const source = state.getLines(line, endLine, state.blkIndent, false).trim();
    if (!source) return;
    state.push('paragraph_open', 'p', 1).map = [line, endLine];
    state.push('text', '', 0).content = source;
    state.push('paragraph_close', 'p', -1);
  };
}

// Strikethrough takes runs of two tildes; a longer run stays the literal text it is
// (the parser would otherwise strike with two of three and leave one on each side).
function keepLongTildeRunsLiteral(md: MarkdownIt): void {
  md.inline.ruler.before('strikethrough', 'tilde_run_literal', (state: StateInline, silent: boolean) => {
    let end = state.pos;
    while (state.src.charCodeAt(end) === 0x7e) end++;
    if (end - state.pos < 3) return false;
    if (!silent) state.push('text', '', 0).content = state.src.slice(state.pos, end);
    state.pos = end;
    return true;
  });
}

export function addPreviewRules(md: MarkdownIt): void {
  md.core.ruler.push('align_with_classes', alignCellsWithClasses);
  keepTextBeyondNesting(md);
  keepLongTildeRunsLiteral(md);
}

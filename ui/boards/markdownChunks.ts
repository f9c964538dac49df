// A long rendering is drawn as a column of chunks (each a run of whole top-level blocks)
// that the stylesheet lets the engine skip while they are off screen. A chunk lays its
// content out on its own, so a margin at its edge no longer merges with the neighbouring
// chunk's: a chunk only starts at a block with no top margin of its own nor from a first
// child (paragraph, code, table, quotation, footnotes), where the gap stays the one above.
// The later parts of a long list or paragraph have no top margin either.
const STARTS_CHUNK = /^<(?:p|pre|table|blockquote)>|^<(?:p|ul|ol)[^>]* class="[^"]*\bpart-continued\b|^<section class="footnotes">/;

// Small enough that a chunk scrolled into view lays out within a frame here.
export const CHUNK_HTML = 8 * 1024;
// The first chunk is drawn at once: about a screen of the dialog.
export const FIRST_CHUNK_HTML = 3 * 1024;

// The chunks' HTML; the first chunk holds at least the first `firstCount` blocks (those
// already drawn) and ends at the first boundary after them, or after FIRST_CHUNK_HTML when
// none are drawn yet.
export function groupIntoChunks(blocks: readonly string[], firstCount: number): string[] {
  const chunks: string[] = [];
  let current = '';
  for (const [i, html] of blocks.entries()) {
    const wanted = chunks.length === 0 ? (firstCount > 0 ? 0 : FIRST_CHUNK_HTML) : CHUNK_HTML;
    if (current && i >= firstCount && current.length >= wanted && STARTS_CHUNK.test(html)) {
      chunks.push(current);
      current = '';
    }
    current += html;
  }
  if (current) chunks.push(current);
  return chunks;
}

// The plain text shown until the rendering arrives, cut after line ends into pieces of
// about `size` characters; joined they are the text.
export function plainPieces(text: string, size = 4096): string[] {
  const pieces: string[] = [];
  let start = 0;
  while (start < text.length) {
    const end = text.indexOf('\n', start + size);
    const stop = end < 0 ? text.length : end + 1;
    pieces.push(text.slice(start, stop));
    start = stop;
  }
  return pieces;
}

// The engine lays out one run of text in time that grows much faster than its length (a
// line of 5,000 Korean links held the window for seconds, 10,000 for most of a minute);
// plain text is given to it in runs no longer than this.
const PLAIN_RUN = 1024;

// The text as runs of at most PLAIN_RUN characters, never cut inside a surrogate pair.
export function plainRuns(text: string): string[] {
  const runs: string[] = [];
  for (let start = 0; start < text.length; ) {
    let end = Math.min(text.length, start + PLAIN_RUN);
    const last = text.charCodeAt(end - 1);
    if (end < text.length && last >= 0xd800 && last <= 0xdbff) end++;
    runs.push(text.slice(start, end));
    start = end;
  }
  return runs;
}

// A piece that is one long line is drawn as several blocks as well (broken at spaces where
// it has them): only the first is laid out at once, and the text is a stand-in anyway.
const PLAIN_PIECE = 4096;

export function plainBlocks(text: string): string[] {
  const blocks: string[] = [];
  for (const piece of plainPieces(text, PLAIN_PIECE)) {
    let start = 0;
    while (piece.length - start > 2 * PLAIN_PIECE) {
      const space = piece.indexOf(' ', start + PLAIN_PIECE);
      let end = space > -1 && space < start + 2 * PLAIN_PIECE ? space + 1 : start + PLAIN_PIECE;
      const last = piece.charCodeAt(end - 1);
      if (last >= 0xd800 && last <= 0xdbff) end++;
      blocks.push(piece.slice(start, end));
      start = end;
    }
    blocks.push(piece.slice(start));
  }
  return blocks;
}


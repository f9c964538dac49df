// How the history and the quit's wait name a note or card: its text, cut to what a
// toast has room for.
const LABEL_LENGTH = 20;

export function quoted(text: string): string {
  return `"${text.slice(0, LABEL_LENGTH)}"`;
}

export function quotedWithEllipsis(text: string): string {
  return `"${text.slice(0, LABEL_LENGTH)}${text.length > LABEL_LENGTH ? '...' : ''}"`;
}

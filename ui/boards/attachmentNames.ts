// An unreadable list counts as empty, so a damaged text never blocks the dialog.
export function parseAttachmentList(text: string | null | undefined): string[] {
  if (!text) return [];
  try {
    const parsed: unknown = JSON.parse(text);
    return Array.isArray(parsed) ? parsed.filter((entry): entry is string => typeof entry === 'string') : [];
  } catch {
    return [];
  }
}

export function formatAttachmentList(names: string[]): string {
  return JSON.stringify(names);
}

// Stored names are the copy time, an underscore and the original name; the user knows
// the file by the original name, underscores in it included.
export function displayedAttachmentName(stored: string): string {
  const underscore = stored.indexOf('_');
  return underscore > 0 ? stored.slice(underscore + 1) : stored;
}

export function hasAttachments(text: string | null | undefined): boolean {
  return text !== undefined && text !== null && text !== '' && text !== '[]';
}

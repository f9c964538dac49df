import { KANBAN_COLUMN_KEYS } from '../boards/boardColumns';
import type { BrainDumpItem, KanbanBoard } from '../client/types';

export interface PaletteCommand {
  label: string;
  description?: string;
  action: () => void;
}

const MAX_ITEM_HITS = 5;

// The boards are searched with the query as typed (lower-cased, not trimmed), notes by
// text and description, cards by text only.
export function itemHits(
  query: string,
  brainDump: BrainDumpItem[],
  kanban: KanbanBoard,
  openItem: () => void,
): PaletteCommand[] {
  if (query.trim() === '') return [];
  const q = query.toLowerCase();
  const hits: PaletteCommand[] = [];
  for (const item of brainDump) {
    if (item.text.toLowerCase().includes(q) || item.description.toLowerCase().includes(q)) {
      hits.push({ label: item.text, description: 'Brain Dump', action: openItem });
    }
  }
  for (const key of KANBAN_COLUMN_KEYS) {
    for (const card of kanban[key] ?? []) {
      if (card.text.toLowerCase().includes(q)) {
        hits.push({ label: card.text, description: 'Kanban', action: openItem });
      }
    }
  }
  return hits.slice(0, MAX_ITEM_HITS);
}

export function paletteRows(query: string, base: PaletteCommand[], hits: PaletteCommand[]): PaletteCommand[] {
  if (query.trim() === '') return base;
  const q = query.toLowerCase();
  return [...base.filter((command) => command.label.toLowerCase().includes(q)), ...hits];
}

import { arrayMove } from '@dnd-kit/sortable';
import type { Priority } from '../client/types';

// The dragged row takes the target's place and the rows between shift by one; a drop on
// itself, on a blank row, outside every row or on a row that is gone changes nothing.
export function moveRow(rows: Priority[], activeId: string, overId: string | null): Priority[] | null {
  if (overId === null || activeId === overId) return null;
  const from = rows.findIndex((p) => p.id === activeId);
  const to = rows.findIndex((p) => p.id === overId);
  if (from < 0 || to < 0 || rows[to].text === '') return null;
  return arrayMove(rows, from, to);
}

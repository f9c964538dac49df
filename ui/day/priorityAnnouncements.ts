import type { Announcements } from '@dnd-kit/core';
import { dragAnnouncements, quoted } from '../shared/dragAnnouncements';

// The priority list's rows, named by their text.
export function priorityAnnouncements(rows: { id: string; text: string }[]): Announcements {
  return dragAnnouncements((element) => {
    const text = rows.find((row) => row.id === String(element.id))?.text ?? '';
    return text === '' ? '빈 우선순위' : `우선순위 ${quoted(text)}`;
  });
}

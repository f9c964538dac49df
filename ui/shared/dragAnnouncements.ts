import type { Announcements, ScreenReaderInstructions } from '@dnd-kit/core';

export interface Named {
  id: string | number;
  data?: { current?: Record<string, unknown> | null } | null;
}

// Dragging is by pointer only; Escape is the one key that acts (it cancels).
export const DRAG_INSTRUCTIONS: ScreenReaderInstructions = {
  draggable: '마우스로 끌어서 옮길 수 있습니다. 끄는 동안 Esc 키를 누르면 취소됩니다.',
};

// What a screen reader hears while something is dragged: the item by its text and the
// place it is over by its name, never the internal ids.
export function dragAnnouncements(nameOf: (element: Named) => string): Announcements {
  return {
    onDragStart: ({ active }) => `${nameOf(active)}, 끌기 시작.`,
    onDragOver: ({ active, over }) => (over ? `${nameOf(active)}, ${nameOf(over)} 위.` : `${nameOf(active)}, 놓을 곳 밖.`),
    onDragEnd: ({ active, over }) =>
      over ? `${nameOf(active)}, ${nameOf(over)}에 놓음.` : `${nameOf(active)}, 놓을 곳 밖에서 끌기 끝.`,
    onDragCancel: ({ active }) => `${nameOf(active)}, 끌기 취소.`,
  };
}

export const quoted = (text: string) => `"${text}"`;

import { useDndMonitor } from '@dnd-kit/core';
import { createContext, useContext, useState, type ReactNode } from 'react';

const DraggedIdContext = createContext<string | null>(null);

// The id of the element being dragged, whose row stays drawn while auto-scroll or the
// wheel carries it out of view. Read from here rather than from the drag context, which changes with
// every pointer move and would draw every list again each time.
export function useDraggedId(): string | null {
  return useContext(DraggedIdContext);
}

// Inside the drag context: follows the start and the end (dropped or cancelled) of a drag.
export function DraggedIdProvider({ children }: { children: ReactNode }) {
  const [draggedId, setDraggedId] = useState<string | null>(null);
  useDndMonitor({
    onDragStart: ({ active }) => setDraggedId(String(active.id)),
    onDragEnd: () => setDraggedId(null),
    onDragCancel: () => setDraggedId(null),
  });
  return <DraggedIdContext.Provider value={draggedId}>{children}</DraggedIdContext.Provider>;
}

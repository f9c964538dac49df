import { useDndMonitor } from '@dnd-kit/core';
import { createContext, useContext, useEffect, useState, type ReactNode } from 'react';

const DraggedIdContext = createContext<string | null>(null);

// The id of the element being dragged, whose row stays drawn while auto-scroll or the
// wheel carries it out of view. Read from here rather than from the drag context, which changes with
// every pointer move and would draw every list again each time.
export function useDraggedId(): string | null {
  return useContext(DraggedIdContext);
}

const CARRYING_CLASS = 'board-carrying';

// The floating copy lets the pointer through, so the page shows the grabbing cursor over
// whatever the item is carried across.
function useCarryingCursor(carrying: boolean) {
  useEffect(() => {
    if (!carrying) return undefined;
    const root = document.documentElement;
    root.classList.add(CARRYING_CLASS);
    return () => root.classList.remove(CARRYING_CLASS);
  }, [carrying]);
}

// Inside the drag context: follows the start and the end (dropped or cancelled) of a drag.
export function DraggedIdProvider({ children }: { children: ReactNode }) {
  const [draggedId, setDraggedId] = useState<string | null>(null);
  useCarryingCursor(draggedId !== null);
  useDndMonitor({
    onDragStart: ({ active }) => setDraggedId(String(active.id)),
    onDragEnd: () => setDraggedId(null),
    onDragCancel: () => setDraggedId(null),
  });
  return <DraggedIdContext.Provider value={draggedId}>{children}</DraggedIdContext.Provider>;
}

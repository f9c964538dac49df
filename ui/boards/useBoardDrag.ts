import type { DragEndEvent, DragStartEvent } from '@dnd-kit/core';
import { useCallback, useState } from 'react';
import { decideDrop, dragStateOnStart, dropTarget, runDrop, type DragState } from './dragRouting';
import { useItemsStore } from './useItemsStore';

// The drag state feeds only the floating copy; the drop itself reads the store anew.
export function useBoardDrag() {
  const [dragState, setDragState] = useState<DragState>(null);

  const handleDragStart = useCallback((event: DragStartEvent) => {
    setDragState((previous) => dragStateOnStart(previous, event.active));
  }, []);

  const handleDragEnd = useCallback((event: DragEndEvent) => {
    setDragState(null);
    const store = useItemsStore.getState();
    const action = decideDrop(event.active, dropTarget(event), store.kanban);
    if (action) runDrop(action, store);
  }, []);

  return { dragState, handleDragStart, handleDragEnd };
}

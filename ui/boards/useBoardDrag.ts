import type { DragEndEvent, DragStartEvent } from '@dnd-kit/core';
import { useCallback, useState } from 'react';
import { dropAnnouncement, type DropOutcome } from './boardAnnouncements';
import { useDropAnnouncementStore } from './DropAnnouncement';
import { decideDrop, dragStateOnStart, dropDestination, runDrop, type DragState } from './dragRouting';
import { dropTarget } from './dropTargeting';
import { useItemsStore } from './useItemsStore';

// The drag state feeds only the floating copy; the drop itself reads the store anew, and
// tells a screen reader how it ended once that is known.
export function useBoardDrag() {
  const [dragState, setDragState] = useState<DragState>(null);

  const handleDragStart = useCallback((event: DragStartEvent) => {
    setDragState((previous) => dragStateOnStart(previous, event.active));
    // Emptied, so that the same outcome twice in a row is still heard the second time.
    useDropAnnouncementStore.getState().say('');
  }, []);

  const handleDragEnd = useCallback((event: DragEndEvent) => {
    setDragState(null);
    const dragged = { id: event.active.id, data: { current: event.active.data.current } };
    const say = (outcome: DropOutcome) => useDropAnnouncementStore.getState().say(dropAnnouncement(dragged, outcome));
    const store = useItemsStore.getState();
    const target = dropTarget(event);
    const action = decideDrop(dragged, target, store.kanban);
    if (!action) {
      say({ kind: target && dropDestination(target) ? 'unchanged' : 'outside' });
      return;
    }
    void runDrop(action, store).then((moved) => say({ kind: moved ? 'moved' : 'failed', action }));
  }, []);

  return { dragState, handleDragStart, handleDragEnd };
}

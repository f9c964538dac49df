import { useCallback, type PointerEvent } from 'react';
import { usePointerDrag } from '../shared/usePointerDrag';
import { useSettingsStore } from '../shared/useSettingsStore';

// Dragging the divider sets the left column's width as the pointer goes.
export function useLeftColumnResize(): (event: PointerEvent) => void {
  const startDrag = usePointerDrag();

  return useCallback(
    (event: PointerEvent) => {
      event.preventDefault();
      const startX = event.clientX;
      const startWidth = useSettingsStore.getState().leftWidth;
      startDrag(event, {
        move: (move) => useSettingsStore.getState().setLeftWidth(startWidth + (move.clientX - startX)),
      });
    },
    [startDrag],
  );
}

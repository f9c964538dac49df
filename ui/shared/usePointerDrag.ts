import { useCallback, useEffect, useRef, type PointerEvent as ReactPointerEvent } from 'react';

export interface PointerDragHandlers {
  move: (event: PointerEvent) => void;
  end?: (event: PointerEvent) => void;
  // The system took the pointer away (or the component went): the drag ends without acting.
  cancel?: () => void;
}

// One drag at a time, from a press to its release. The pressed element captures the
// pointer, so the moves and the release keep coming while the pointer is outside it or
// the window; the listeners sit on the window, so a drag whose element is redrawn away
// still ends. They exist only while a drag runs.
export function usePointerDrag(): (event: ReactPointerEvent<Element>, handlers: PointerDragHandlers) => void {
  const stopDrag = useRef<(() => void) | null>(null);

  useEffect(() => () => stopDrag.current?.(), []);

  return useCallback((event: ReactPointerEvent<Element>, handlers: PointerDragHandlers) => {
    stopDrag.current?.();
    const { pointerId } = event;
    const ours = (e: PointerEvent) => e.pointerId === pointerId;
    const move = (e: PointerEvent) => {
      if (ours(e)) handlers.move(e);
    };
    const up = (e: PointerEvent) => {
      if (!ours(e)) return;
      stop();
      handlers.end?.(e);
    };
    const cancel = (e: PointerEvent) => {
      if (!ours(e)) return;
      stop();
      handlers.cancel?.();
    };
    const stop = () => {
      window.removeEventListener('pointermove', move);
      window.removeEventListener('pointerup', up);
      window.removeEventListener('pointercancel', cancel);
      stopDrag.current = null;
    };
    event.currentTarget.setPointerCapture(pointerId);
    window.addEventListener('pointermove', move);
    window.addEventListener('pointerup', up);
    window.addEventListener('pointercancel', cancel);
    stopDrag.current = stop;
  }, []);
}

import { useCallback, useEffect, useRef, type MouseEvent } from 'react';
import { useSettingsStore } from '../shared/useSettingsStore';

// Window listeners exist only from a mouse-down on the divider to the next mouse-up.
export function useLeftColumnResize(): (event: MouseEvent) => void {
  const endResize = useRef<(() => void) | null>(null);

  useEffect(() => () => endResize.current?.(), []);

  return useCallback((event: MouseEvent) => {
    event.preventDefault();
    endResize.current?.();
    const startX = event.clientX;
    const startWidth = useSettingsStore.getState().leftWidth;

    const onMove = (move: globalThis.MouseEvent) => {
      useSettingsStore.getState().setLeftWidth(startWidth + (move.clientX - startX));
    };
    const onUp = () => end();
    const end = () => {
      window.removeEventListener('mousemove', onMove);
      window.removeEventListener('mouseup', onUp);
      endResize.current = null;
    };

    window.addEventListener('mousemove', onMove);
    window.addEventListener('mouseup', onUp);
    endResize.current = end;
  }, []);
}

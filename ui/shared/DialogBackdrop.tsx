import { useLayoutEffect, useRef, type CSSProperties, type MouseEvent, type ReactNode } from 'react';

// The page's open dialogs, counted in one place: the global shortcuts that would open
// another dialog on top of (or hidden beneath) one already shown ask here first.
let openDialogs = 0;

export function anyDialogOpen(): boolean {
  return openDialogs > 0;
}

export interface DialogBackdropProps {
  onClose: () => void;
  style?: CSSProperties;
  children: ReactNode;
}

// The dimmed surround of every dialog. A click closes the dialog only when it landed on
// the surround itself and its press did not begin inside the dialog: selecting text in a
// field and letting go outside must keep the dialog and what was typed.
export function DialogBackdrop({ onClose, style, children }: DialogBackdropProps) {
  const pressBeganInside = useRef(false);

  useLayoutEffect(() => {
    openDialogs += 1;
    return () => {
      openDialogs -= 1;
    };
  }, []);

  const onMouseDown = (event: MouseEvent<HTMLDivElement>) => {
    pressBeganInside.current = event.target !== event.currentTarget;
  };

  const onClick = (event: MouseEvent<HTMLDivElement>) => {
    const inside = pressBeganInside.current;
    pressBeganInside.current = false;
    if (!inside && event.target === event.currentTarget) onClose();
  };

  return (
    <div className="block-overlay" style={style} onMouseDown={onMouseDown} onClick={onClick}>
      {children}
    </div>
  );
}

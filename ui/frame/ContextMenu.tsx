import { useEffect, useState, type CSSProperties } from 'react';
import { useContextMenuStore } from '../shared/useContextMenuStore';

const menuStyle: CSSProperties = {
  position: 'fixed',
  zIndex: 'var(--z-context)',
  background: 'var(--bg-surface)',
  borderRadius: 'var(--radius-lg)',
  boxShadow: 'var(--shadow-lg)',
  padding: 'var(--space-1)',
  minWidth: 160,
  animation: 'fadeIn 0.1s ease-out',
};

const entryStyle: CSSProperties = {
  display: 'block',
  width: '100%',
  textAlign: 'left',
  padding: 'var(--space-2) var(--space-3)',
  fontSize: 'var(--text-base)',
  fontFamily: 'var(--font-sans)',
  borderRadius: 'var(--radius-md)',
  border: 'none',
  cursor: 'pointer',
};

export function ContextMenu() {
  const { x, y, items, visible, hide } = useContextMenuStore();
  const [hovered, setHovered] = useState(-1);

  // Listening starts after the current event is done, so the right-click that opened
  // the menu does not close it again on its way up to the window.
  useEffect(() => {
    if (!visible) return;
    setHovered(-1);
    const close = () => useContextMenuStore.getState().hide();
    const timer = window.setTimeout(() => {
      window.addEventListener('click', close);
      window.addEventListener('contextmenu', close);
    }, 0);
    return () => {
      window.clearTimeout(timer);
      window.removeEventListener('click', close);
      window.removeEventListener('contextmenu', close);
    };
  }, [visible]);

  if (!visible) return null;

  return (
    <div style={{ ...menuStyle, left: x, top: y }} role="menu">
      {items.map((item, index) => (
        <button
          key={`${index}-${item.label}`}
          type="button"
          role="menuitem"
          style={{
            ...entryStyle,
            color: item.danger ? 'var(--text-danger)' : 'var(--text-primary)',
            background: hovered === index ? 'var(--bg-hover)' : 'transparent',
          }}
          onMouseEnter={() => setHovered(index)}
          onMouseLeave={() => setHovered(-1)}
          onClick={(event) => {
            event.stopPropagation();
            item.onClick();
            hide();
          }}
        >
          {item.label}
        </button>
      ))}
    </div>
  );
}

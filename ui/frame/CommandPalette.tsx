import { useEffect, useMemo, useRef, useState, type CSSProperties, type KeyboardEvent } from 'react';
import { useItemsStore } from '../boards/useItemsStore';
import { openNewTimeBlock } from '../day/newBlockAction';
import { goToday } from '../day/showDay';
import { DialogBackdrop } from '../shared/DialogBackdrop';
import { useViewStore } from '../shared/useViewStore';
import { itemHits, paletteRows, type PaletteCommand } from './paletteRows';
import { useCommandPaletteStore } from './useCommandPaletteStore';

const FOCUS_DELAY_MS = 50;

const panelStyle: CSSProperties = {
  width: 440,
  background: 'var(--bg-surface)',
  border: '1px solid var(--border-default)',
  borderRadius: 16,
  boxShadow: 'var(--shadow-xl)',
  overflow: 'hidden',
  animation: 'fadeIn 0.1s ease-out',
};

const inputStyle: CSSProperties = {
  width: '100%',
  padding: 'var(--space-3) var(--space-4)',
  border: 'none',
  borderBottom: '1px solid var(--border-subtle)',
  background: 'transparent',
  fontSize: 'var(--text-md)',
  color: 'var(--text-primary)',
  fontFamily: 'var(--font-sans)',
  outline: 'none',
};

const rowStyle: CSSProperties = {
  display: 'flex',
  alignItems: 'center',
  justifyContent: 'space-between',
  gap: 'var(--space-2)',
  padding: 'var(--space-2) var(--space-4)',
  fontSize: 'var(--text-base)',
  cursor: 'pointer',
  transition: 'background var(--transition-fast)',
};

function baseCommands(): PaletteCommand[] {
  const { setTab } = useViewStore.getState();
  const { hide } = useCommandPaletteStore.getState();
  return [
    { label: '오늘로 이동', description: '플래너', action: () => (goToday(), hide()) },
    { label: '새 타임블록', description: 'Ctrl+N', action: () => (openNewTimeBlock(), hide()) },
    { label: '통계', action: () => (setTab('stats'), hide()) },
    { label: '플래너', action: () => (setTab('planner'), hide()) },
  ];
}

function openItem() {
  useViewStore.getState().setTab('planner');
  useCommandPaletteStore.getState().hide();
}

// Mounted afresh at each opening, so the query and the selection start empty.
function PalettePanel() {
  const hide = useCommandPaletteStore((s) => s.hide);
  const [query, setQuery] = useState('');
  const [hits, setHits] = useState<PaletteCommand[]>([]);
  const [selected, setSelected] = useState(0);
  const inputRef = useRef<HTMLInputElement>(null);
  const base = useMemo(baseCommands, []);
  const rows = paletteRows(query, base, hits);

  useEffect(() => {
    window.setTimeout(() => inputRef.current?.focus(), FOCUS_DELAY_MS);
  }, []);

  // The item hits are taken from the boards as they stand when the query changes.
  const changeQuery = (next: string) => {
    const { brainDump, kanban } = useItemsStore.getState();
    setQuery(next);
    setHits(itemHits(next, brainDump, kanban, openItem));
    setSelected(0);
  };

  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key === 'ArrowDown') {
      event.preventDefault();
      if (rows.length > 0) setSelected((i) => Math.min(i + 1, rows.length - 1));
    } else if (event.key === 'ArrowUp') {
      event.preventDefault();
      setSelected((i) => Math.max(i - 1, 0));
    } else if (event.key === 'Enter') {
      rows[selected]?.action();
    } else if (event.key === 'Escape') {
      hide();
    }
  };

  return (
    <DialogBackdrop onClose={hide} style={{ alignItems: 'flex-start', paddingTop: '15vh' }}>
      <div style={panelStyle} onClick={(event) => event.stopPropagation()} role="dialog" aria-label="명령 팔레트">
        <input
          ref={inputRef}
          style={inputStyle}
          placeholder="명령 검색..."
          value={query}
          onChange={(event) => changeQuery(event.target.value)}
          onKeyDown={onKeyDown}
        />
        <div style={{ maxHeight: 300, overflowY: 'auto' }} role="listbox">
          {rows.length === 0 ? (
            <div
              style={{
                textAlign: 'center',
                fontSize: 'var(--text-base)',
                color: 'var(--text-tertiary)',
                padding: 'var(--space-4)',
              }}
            >
              결과 없음
            </div>
          ) : (
            rows.map((row, index) => (
              <div
                key={`${index}-${row.label}`}
                role="option"
                aria-selected={index === selected}
                style={{ ...rowStyle, background: index === selected ? 'var(--bg-hover)' : 'transparent' }}
                onMouseEnter={() => setSelected(index)}
                onClick={row.action}
              >
                <span style={{ overflow: 'hidden', textOverflow: 'ellipsis', whiteSpace: 'nowrap' }}>{row.label}</span>
                {row.description && (
                  <span style={{ fontSize: 'var(--text-xs)', color: 'var(--text-tertiary)', flexShrink: 0 }}>
                    {row.description}
                  </span>
                )}
              </div>
            ))
          )}
        </div>
      </div>
    </DialogBackdrop>
  );
}

export function CommandPalette() {
  const visible = useCommandPaletteStore((s) => s.visible);
  return visible ? <PalettePanel /> : null;
}

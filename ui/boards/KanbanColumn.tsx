import { useDroppable } from '@dnd-kit/core';
import { Plus } from 'lucide-react';
import { memo } from 'react';
import type { KanbanItem } from '../client/types';
import { CardList } from './CardList';
import { COLUMN_DROP_PREFIX } from './dragIdentity';

export interface KanbanColumnProps {
  columnKey: string;
  label: string;
  items: KanbanItem[];
  onRemove: (id: string, column: string) => void;
  onAddNew: (column: string) => void;
  onOpen: (item: KanbanItem) => void;
}

export const DROP_OUTLINE = { outline: '2px solid var(--accent)', outlineOffset: -2 } as const;

export const columnHeaderStyle = {
  display: 'flex',
  alignItems: 'center',
  justifyContent: 'space-between',
  marginBottom: 'var(--space-2)',
} as const;

export const columnLabelStyle = {
  fontSize: 'var(--text-xs)',
  fontWeight: 'var(--weight-semibold)',
  color: 'var(--text-tertiary)',
  textTransform: 'uppercase',
  letterSpacing: '0.04em',
} as const;

export const columnCountStyle = { fontSize: 'var(--text-xs)', color: 'var(--text-placeholder)' } as const;

const listStyle = { minHeight: 40, maxHeight: 280, overflowY: 'auto' } as const;

const emptyHint = (
  <div style={{ textAlign: 'center', fontSize: 'var(--text-xs)', color: 'var(--text-placeholder)', padding: 'var(--space-3) 0' }}>
    드래그하여 추가
  </div>
);

// Drawn again only when its cards change: a move on one column leaves the others as they
// are.
export const KanbanColumn = memo(function KanbanColumn({ columnKey, label, items, onRemove, onAddNew, onOpen }: KanbanColumnProps) {
  const { setNodeRef, isOver } = useDroppable({ id: `${COLUMN_DROP_PREFIX}${columnKey}`, data: { column: columnKey } });

  return (
    <div ref={setNodeRef} className="kanban-col" data-column={columnKey} style={isOver ? DROP_OUTLINE : undefined}>
      <div style={columnHeaderStyle}>
        <span style={columnLabelStyle}>{label}</span>
        <span style={columnCountStyle}>{items.length}</span>
      </div>
      <CardList columnKey={columnKey} cards={items} onRemove={onRemove} onOpen={onOpen} emptyHint={emptyHint} style={listStyle} />
      <button
        type="button"
        className="planner-btn"
        onClick={() => onAddNew(columnKey)}
        style={{
          width: '100%',
          fontSize: 'var(--text-sm)',
          display: 'flex',
          alignItems: 'center',
          justifyContent: 'center',
          gap: 'var(--space-1)',
          marginTop: 'var(--space-1)',
        }}
      >
        <Plus size={13} />
        추가
      </button>
    </div>
  );
});

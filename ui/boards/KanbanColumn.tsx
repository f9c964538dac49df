import { useDroppable } from '@dnd-kit/core';
import { SortableContext, verticalListSortingStrategy } from '@dnd-kit/sortable';
import { Plus } from 'lucide-react';
import { memo, useMemo, useRef } from 'react';
import type { KanbanItem } from '../client/types';
import { dropClip } from './dragAccessibility';
import { useDraggedId } from './draggedId';
import { COLUMN_DROP_PREFIX } from './dragRouting';
import { KanbanCard } from './KanbanCard';
import { VirtualRows } from './VirtualRows';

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

// A card's height with the space below it, until it is measured.
export const CARD_ROW_ESTIMATE = 52;

export const cardKey = (card: KanbanItem) => card.id;

// Drawn again only when its cards or the dragged card change: a move on one column leaves
// the others as they are.
export const KanbanColumn = memo(function KanbanColumn({ columnKey, label, items, onRemove, onAddNew, onOpen }: KanbanColumnProps) {
  const { setNodeRef, isOver } = useDroppable({ id: `${COLUMN_DROP_PREFIX}${columnKey}`, data: { column: columnKey } });
  const scrollRef = useRef<HTMLDivElement>(null);
  const draggedId = useDraggedId();
  const ids = useMemo(() => items.map(cardKey), [items]);

  return (
    <div ref={setNodeRef} className="kanban-col" data-column={columnKey} style={isOver ? DROP_OUTLINE : undefined}>
      <div style={columnHeaderStyle}>
        <span style={columnLabelStyle}>{label}</span>
        <span style={columnCountStyle}>{items.length}</span>
      </div>
      <div ref={scrollRef} data-card-list="" {...dropClip} style={{ minHeight: 40, maxHeight: 280, overflowY: 'auto' }}>
        <SortableContext items={ids} strategy={verticalListSortingStrategy}>
          {items.length === 0 && (
            <div
              style={{
                textAlign: 'center',
                fontSize: 'var(--text-xs)',
                color: 'var(--text-placeholder)',
                padding: 'var(--space-3) 0',
              }}
            >
              드래그하여 추가
            </div>
          )}
          <VirtualRows
            items={items}
            rowKey={cardKey}
            estimateSize={CARD_ROW_ESTIMATE}
            scrollRef={scrollRef}
            keepKey={draggedId}
            renderRow={(card, _index, inView) => (
              <KanbanCard item={card} columnKey={columnKey} onRemove={onRemove} onOpen={onOpen} target={inView} />
            )}
          />
        </SortableContext>
      </div>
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

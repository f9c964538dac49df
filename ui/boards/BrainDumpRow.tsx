import { useDraggable } from '@dnd-kit/core';
import { CSS } from '@dnd-kit/utilities';
import { ArrowRight, X } from 'lucide-react';
import { memo, useState, type MouseEvent } from 'react';
import type { BrainDumpItem } from '../client/types';
import { Checkbox } from '../shared/Checkbox';
import { useContextMenuStore } from '../shared/useContextMenuStore';
import { noteDragId } from './dragIdentity';

export interface BrainDumpRowProps {
  item: BrainDumpItem;
  onToggle: (id: string) => void;
  onRemove: (id: string) => void;
  onToKanban: (id: string) => void;
  onOpen: (item: BrainDumpItem) => void;
}

const DRAGGED_OPACITY = 0.4;

// What the row shows depends on the note and its callbacks alone: the draggable wrapper
// draws again at the start and the end of every drag, its content does not.
const RowContent = memo(function RowContent({ item, onToggle, onRemove, onToKanban, onOpen }: BrainDumpRowProps) {
  return (
    <>
      <Checkbox checked={item.done} onClick={() => onToggle(item.id)} />
      <div style={{ flex: 1, minWidth: 0, cursor: 'pointer' }} onClick={() => onOpen(item)}>
        <div
          style={{
            fontSize: 'var(--text-base)',
            textDecoration: item.done ? 'line-through' : 'none',
            color: item.done ? 'var(--text-tertiary)' : 'var(--text-primary)',
            overflowWrap: 'anywhere',
          }}
        >
          {item.text}
        </div>
        {item.description !== '' && (
          <div
            style={{
              fontSize: 'var(--text-xs)',
              color: 'var(--text-tertiary)',
              whiteSpace: 'nowrap',
              overflow: 'hidden',
              textOverflow: 'ellipsis',
            }}
          >
            {item.description}
          </div>
        )}
      </div>
      <button
        type="button"
        className="sm-icon"
        title="칸반으로 이동"
        aria-label="칸반으로 이동"
        onClick={() => onToKanban(item.id)}
      >
        <ArrowRight size={14} />
      </button>
      <button type="button" className="sm-icon" aria-label="삭제" onClick={() => onRemove(item.id)}>
        <X size={14} />
      </button>
    </>
  );
});

export const BrainDumpRow = memo(function BrainDumpRow({ item, onToggle, onRemove, onToKanban, onOpen }: BrainDumpRowProps) {
  const { attributes, listeners, setNodeRef, transform, isDragging } = useDraggable({
    id: noteDragId(item.id),
    data: { type: 'brain-dump', item },
  });
  const [hovered, setHovered] = useState(false);

  const openMenu = (event: MouseEvent) => {
    event.preventDefault();
    useContextMenuStore.getState().show(event.clientX, event.clientY, [
      { label: item.done ? '미완료로 변경' : '완료로 변경', onClick: () => onToggle(item.id) },
      { label: '상세 보기', onClick: () => onOpen(item) },
      { label: '칸반으로 이동', onClick: () => onToKanban(item.id) },
      { label: '삭제', onClick: () => onRemove(item.id), danger: true },
    ]);
  };

  return (
    <div
      ref={setNodeRef}
      data-brain-dump-id={item.id}
      {...attributes}
      {...listeners}
      onContextMenu={openMenu}
      onMouseEnter={() => setHovered(true)}
      onMouseLeave={() => setHovered(false)}
      style={{
        display: 'flex',
        alignItems: 'center',
        gap: 'var(--space-2)',
        padding: 'var(--space-1) var(--space-2)',
        borderRadius: 'var(--radius-md)',
        cursor: 'grab',
        transform: CSS.Translate.toString(transform),
        opacity: isDragging ? DRAGGED_OPACITY : 1,
        background: hovered && !isDragging ? 'var(--bg-hover)' : 'transparent',
        position: 'relative',
        zIndex: isDragging ? 1 : undefined,
        touchAction: 'none',
      }}
    >
      <RowContent item={item} onToggle={onToggle} onRemove={onRemove} onToKanban={onToKanban} onOpen={onOpen} />
    </div>
  );
});

import { useSortable } from '@dnd-kit/sortable';
import { CSS } from '@dnd-kit/utilities';
import { GripVertical, Paperclip } from 'lucide-react';
import { memo, useRef, type MouseEvent } from 'react';
import type { KanbanItem } from '../client/types';
import { useContextMenuStore } from '../shared/useContextMenuStore';
import { hasAttachments } from './attachmentNames';

export interface KanbanCardProps {
  item: KanbanItem;
  columnKey: string;
  onRemove: (id: string, column: string) => void;
  onOpen: (item: KanbanItem) => void;
  // False while the card is drawn only beyond its list's visible edge: no drop target
  // then, so a drag neither measures it nor scores it.
  target?: boolean;
}

const DRAGGED_OPACITY = 0.4;

const OUT_OF_VIEW = { draggable: false, droppable: true } as const;

const oneLine = { whiteSpace: 'nowrap', overflow: 'hidden', textOverflow: 'ellipsis' } as const;

// Cut at the first line break without splitting the rest: a description may run to a
// megabyte, and every card in view is drawn at start.
function firstLineOf(text: string): string {
  const end = text.indexOf('\n');
  return end < 0 ? text : text.slice(0, end);
}

// What the card shows depends on the card alone: the sortable wrapper draws again whenever
// the drag moves over another target, its content does not.
const CardContent = memo(function CardContent({ item }: { item: KanbanItem }) {
  return (
    <>
      <GripVertical size={14} className="drag-handle" style={{ marginTop: 2 }} />
      <div style={{ flex: 1, minWidth: 0 }}>
        <div style={{ display: 'flex', alignItems: 'center', gap: 'var(--space-1)' }}>
          <span style={{ ...oneLine, flex: 1, minWidth: 0 }}>{item.text}</span>
          {hasAttachments(item.attachments) && (
            <Paperclip size={11} data-paperclip="" style={{ flexShrink: 0, color: 'var(--text-tertiary)' }} />
          )}
        </div>
        {item.description !== '' && (
          <div style={{ ...oneLine, fontSize: 'var(--text-xs)', color: 'var(--text-tertiary)' }}>{firstLineOf(item.description)}</div>
        )}
      </div>
    </>
  );
});

export const KanbanCard = memo(function KanbanCard({ item, columnKey, onRemove, onOpen, target = true }: KanbanCardProps) {
  const { attributes, listeners, setNodeRef, transform, transition, isDragging } = useSortable({
    id: item.id,
    data: { type: 'kanban', column: columnKey, item },
    disabled: target ? false : OUT_OF_VIEW,
  });
  // A card that was dragged and stayed in its column swallows the next click, so the
  // end of a drag never opens the dialog.
  const dragMark = useRef(false);
  if (isDragging) dragMark.current = true;

  const onClick = () => {
    if (dragMark.current) {
      dragMark.current = false;
      return;
    }
    onOpen(item);
  };

  const openMenu = (event: MouseEvent) => {
    event.preventDefault();
    useContextMenuStore.getState().show(event.clientX, event.clientY, [
      { label: '상세 보기', onClick: () => onOpen(item) },
      { label: '삭제', onClick: () => onRemove(item.id, columnKey), danger: true },
    ]);
  };

  return (
    <div
      ref={setNodeRef}
      className="kanban-item"
      data-kanban-id={item.id}
      {...attributes}
      {...listeners}
      onClick={onClick}
      onContextMenu={openMenu}
      style={{
        transform: CSS.Transform.toString(transform),
        transition,
        opacity: isDragging ? DRAGGED_OPACITY : 1,
        touchAction: 'none',
      }}
    >
      <CardContent item={item} />
    </div>
  );
});

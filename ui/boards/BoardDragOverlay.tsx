import { DragOverlay } from '@dnd-kit/core';
import { useDraggedId } from './draggedId';
import type { DragState } from './dragRouting';
import { FLOATING_COPY_CLASS, useWheelBeneathCopy } from './wheelBeneathCopy';

const oneLine = { whiteSpace: 'nowrap', overflow: 'hidden', textOverflow: 'ellipsis' } as const;

// The floating copy under the pointer; the platform's drop animation plays when it goes.
// Inside `DraggedIdProvider`, which knows when a drag is on, cancelled ones included.
export function BoardDragOverlay({ dragState }: { dragState: DragState }) {
  useWheelBeneathCopy(useDraggedId() !== null);
  return (
    <DragOverlay className={FLOATING_COPY_CLASS}>
      {dragState?.type === 'brain-dump' && (
        <div
          data-floating-copy=""
          style={{
            ...oneLine,
            background: 'var(--bg-surface)',
            borderRadius: 'var(--radius-md)',
            boxShadow: 'var(--shadow-md)',
            fontSize: 'var(--text-base)',
            padding: 'var(--space-2) var(--space-3)',
            cursor: 'grabbing',
            opacity: 0.9,
            maxWidth: 240,
          }}
        >
          {dragState.item.text}
        </div>
      )}
      {dragState?.type === 'kanban' && (
        <div
          data-floating-copy=""
          className="kanban-item"
          style={{ boxShadow: 'var(--shadow-md)', cursor: 'grabbing', opacity: 0.9, maxWidth: 220 }}
        >
          <span style={{ ...oneLine, minWidth: 0 }}>{dragState.item.text}</span>
        </div>
      )}
    </DragOverlay>
  );
}

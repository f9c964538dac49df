import { DragOverlay } from '@dnd-kit/core';
import type { DragState } from './dragRouting';

const oneLine = { whiteSpace: 'nowrap', overflow: 'hidden', textOverflow: 'ellipsis' } as const;

// The floating copy lies under the pointer: were it hit by the pointer, the mouse wheel
// would scroll what holds the copy (the page) instead of the list the card is carried
// over. So the pointer passes through it; the grabbing cursor it can then no longer show
// is the page's while something is carried (`DraggedIdProvider`).
const passThrough = { pointerEvents: 'none' } as const;

// The floating copy under the pointer; the platform's drop animation plays when it goes.
export function BoardDragOverlay({ dragState }: { dragState: DragState }) {
  return (
    <DragOverlay style={passThrough}>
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

import { DragOverlay } from '@dnd-kit/core';
import type { DragState } from './dragRouting';
import { wheelBeneath } from './wheelBeneathCopy';

const oneLine = { whiteSpace: 'nowrap', overflow: 'hidden', textOverflow: 'ellipsis' } as const;

// The platform's frame around the copy takes the dragged element's full size, wider than
// the copy: the pointer passes through it to the lists beneath, and only the copy itself
// is hit.
const passThrough = { pointerEvents: 'none' } as const;

// The floating copy under the pointer; the platform's drop animation plays when it goes.
export function BoardDragOverlay({ dragState }: { dragState: DragState }) {
  return (
    <DragOverlay style={passThrough}>
      {dragState?.type === 'brain-dump' && (
        <div
          data-floating-copy=""
          ref={wheelBeneath}
          style={{
            ...oneLine,
            background: 'var(--bg-surface)',
            borderRadius: 'var(--radius-md)',
            boxShadow: 'var(--shadow-md)',
            fontSize: 'var(--text-base)',
            padding: 'var(--space-2) var(--space-3)',
            cursor: 'grabbing',
            pointerEvents: 'auto',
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
          ref={wheelBeneath}
          className="kanban-item"
          style={{ boxShadow: 'var(--shadow-md)', cursor: 'grabbing', pointerEvents: 'auto', opacity: 0.9, maxWidth: 220 }}
        >
          <span style={{ ...oneLine, minWidth: 0 }}>{dragState.item.text}</span>
        </div>
      )}
    </DragOverlay>
  );
}

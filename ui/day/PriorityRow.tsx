import { useSortable } from '@dnd-kit/sortable';
import { CSS } from '@dnd-kit/utilities';
import { GripVertical, X } from 'lucide-react';
import { useLayoutEffect, useRef, type CSSProperties, type HTMLAttributes, type Ref } from 'react';
import type { Priority } from '../client/types';
import { Checkbox } from '../shared/Checkbox';

export interface PriorityRowProps {
  priority: Priority;
  index: number;
  isEditable: boolean;
  onUpdate: (id: string, field: 'text' | 'done', value: string | boolean) => void;
  onRemove: (id: string) => void;
}

export const PRIORITY_MAX_LENGTH = 500;

// The check box's name for screen readers: the row's text, or its number while it has none.
export function priorityDoneLabel(text: string, index: number): string {
  return `${text === '' ? `우선순위 ${index + 1}` : text} 완료`;
}

// The text area follows its content's height, one line at least.
function fitHeight(area: HTMLTextAreaElement | null): void {
  if (!area) return;
  area.style.height = 'auto';
  area.style.height = `${area.scrollHeight}px`;
}

interface RowFrame {
  rowRef?: Ref<HTMLDivElement>;
  rowStyle?: CSSProperties;
  handleRef?: Ref<HTMLSpanElement>;
  handleProps?: HTMLAttributes<HTMLSpanElement>;
}

function RowContent({ priority, index, isEditable, onUpdate, onRemove, rowRef, rowStyle, handleRef, handleProps }: PriorityRowProps & RowFrame) {
  const area = useRef<HTMLTextAreaElement>(null);
  const hasText = priority.text !== '';

  useLayoutEffect(() => fitHeight(area.current), [priority.text]);

  // A narrower column wraps the text onto more lines without changing it, so the height
  // is fitted again whenever the row's width changes.
  useLayoutEffect(() => {
    const row = area.current?.parentElement;
    if (!row || typeof ResizeObserver === 'undefined') return;
    let width = row.getBoundingClientRect().width;
    const observer = new ResizeObserver((entries) => {
      const next = entries[entries.length - 1].contentRect.width;
      if (next === width) return;
      width = next;
      fitHeight(area.current);
    });
    observer.observe(row);
    return () => observer.disconnect();
  }, []);

  return (
    <div ref={rowRef} className="priority-row" data-priority-id={priority.id} style={rowStyle}>
      {isEditable ? (
        <span
          ref={handleRef}
          title="드래그하여 순서 변경"
          data-drag-handle=""
          style={{
            color: 'var(--text-tertiary)',
            opacity: 0.4,
            marginTop: 4,
            alignSelf: 'flex-start',
            display: 'flex',
            cursor: hasText ? 'grab' : 'default',
            touchAction: 'none',
          }}
          {...handleProps}
        >
          <GripVertical size={14} />
        </span>
      ) : (
        <span
          style={{
            fontSize: 'var(--text-sm)',
            color: 'var(--text-tertiary)',
            width: 16,
            textAlign: 'center',
            marginTop: 6,
            alignSelf: 'flex-start',
            flexShrink: 0,
          }}
        >
          {index + 1}
        </span>
      )}
      <Checkbox
        checked={priority.done}
        label={priorityDoneLabel(priority.text, index)}
        onClick={() => {
          if (isEditable) onUpdate(priority.id, 'done', !priority.done);
        }}
        style={{ marginTop: 6, alignSelf: 'flex-start' }}
      />
      <textarea
        ref={area}
        className="planner-input"
        rows={1}
        value={priority.text}
        placeholder={`우선순위 ${index + 1}`}
        maxLength={PRIORITY_MAX_LENGTH}
        readOnly={!isEditable}
        onChange={(event) => {
          fitHeight(event.currentTarget);
          if (isEditable) onUpdate(priority.id, 'text', event.currentTarget.value);
        }}
        style={{
          resize: 'none',
          overflow: 'hidden',
          lineHeight: 'var(--lh-snug)',
          textDecoration: priority.done ? 'line-through' : 'none',
          color: priority.done ? 'var(--text-tertiary)' : 'var(--text-primary)',
          transition: 'color var(--transition-slow)',
        }}
      />
      {isEditable && (
        <button
          type="button"
          className="sm-icon"
          aria-label="삭제"
          style={{ marginTop: 4, alignSelf: 'flex-start' }}
          onClick={() => onRemove(priority.id)}
        >
          <X size={14} />
        </button>
      )}
    </div>
  );
}

// A blank row cannot be picked up. It stays a drop target for finding the closest row,
// so that a drop over it is a drop on it, which the panel then ignores, rather than a
// drop on whichever row with text happens to lie nearest.
function SortableRow(props: PriorityRowProps) {
  const { attributes, listeners, setNodeRef, setActivatorNodeRef, transform, transition, isDragging } = useSortable({
    id: props.priority.id,
    disabled: { draggable: props.priority.text === '', droppable: false },
  });
  return (
    <RowContent
      {...props}
      rowRef={setNodeRef}
      rowStyle={{ transform: CSS.Transform.toString(transform), transition, opacity: isDragging ? 0.5 : 1 }}
      handleRef={setActivatorNodeRef}
      handleProps={{ ...attributes, ...listeners, tabIndex: -1 }}
    />
  );
}

// Read-only days draw the rows plainly, outside any drag context.
export function PriorityRow(props: PriorityRowProps) {
  return props.isEditable ? <SortableRow {...props} /> : <RowContent {...props} />;
}

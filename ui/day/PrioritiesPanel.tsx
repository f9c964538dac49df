import { closestCenter, DndContext, PointerSensor, useSensor, useSensors, type DragEndEvent } from '@dnd-kit/core';
import { SortableContext, verticalListSortingStrategy } from '@dnd-kit/sortable';
import { CircleCheck, Target } from 'lucide-react';
import { useEffect, useLayoutEffect, useRef, useState } from 'react';
import { DRAG_INSTRUCTIONS } from '../shared/dragAnnouncements';
import { priorityAnnouncements } from './priorityAnnouncements';
import { AddButton } from '../shared/AddButton';
import { useIsEditable } from '../shared/useIsEditable';
import { DayLoaded } from './DayLoadFailure';
import { priorityCompletionRate } from './priorityCompletionRate';
import { moveRow } from './priorityOrder';
import { PriorityRow } from './PriorityRow';
import { MAX_PRIORITIES, useDayStore } from './useDayStore';

const DRAG_START_DISTANCE = 5;
const CELEBRATION_MS = 500;

// The list sorts in a drag context of its own, apart from the boards' shared one.
export function PrioritiesPanel() {
  const priorities = useDayStore((s) => s.priorities);
  const addPriority = useDayStore((s) => s.addPriority);
  const updatePriority = useDayStore((s) => s.updatePriority);
  const removePriority = useDayStore((s) => s.removePriority);
  const reorderPriorities = useDayStore((s) => s.reorderPriorities);
  const editable = useIsEditable();
  const sensors = useSensors(useSensor(PointerSensor, { activationConstraint: { distance: DRAG_START_DISTANCE } }));

  const [celebrating, setCelebrating] = useState(false);
  const previousRate = useRef(0);
  const celebrationTimer = useRef<ReturnType<typeof setTimeout>>(undefined);
  const withText = priorities.filter((p) => p.text !== '').length;
  const rate = priorityCompletionRate(priorities);

  // Celebrates the moment the rate reaches 100, including the first drawing of a day
  // that is already complete.
  useEffect(() => {
    if (rate === 100 && previousRate.current < 100 && withText > 0) {
      setCelebrating(true);
      if (celebrationTimer.current !== undefined) clearTimeout(celebrationTimer.current);
      celebrationTimer.current = setTimeout(() => setCelebrating(false), CELEBRATION_MS);
    }
    previousRate.current = rate;
  }, [rate, withText]);

  useEffect(
    () => () => {
      if (celebrationTimer.current !== undefined) clearTimeout(celebrationTimer.current);
    },
    [],
  );

  // "추가" hands the focus to the row it adds, so that what the user types next lands there.
  const card = useRef<HTMLDivElement>(null);
  const rowsBeforeAdd = useRef<Set<string> | null>(null);
  const add = () => {
    const before = useDayStore.getState().priorities;
    rowsBeforeAdd.current = new Set(before.map((p) => p.id));
    addPriority();
    // A refused add must not leave the focus waiting for whichever list comes next.
    if (useDayStore.getState().priorities === before) rowsBeforeAdd.current = null;
  };
  useLayoutEffect(() => {
    const before = rowsBeforeAdd.current;
    if (before === null) return;
    rowsBeforeAdd.current = null;
    const added = priorities.find((p) => !before.has(p.id));
    if (!added) return;
    const rowElement = [...(card.current?.querySelectorAll<HTMLElement>('[data-priority-id]') ?? [])].find(
      (element) => element.dataset.priorityId === added.id,
    );
    rowElement?.querySelector('textarea')?.focus();
  }, [priorities]);

  const onDragEnd = ({ active, over }: DragEndEvent) => {
    const moved = moveRow(useDayStore.getState().priorities, String(active.id), over ? String(over.id) : null);
    if (moved) reorderPriorities(moved);
  };

  const rows = priorities.map((priority, index) => (
    <PriorityRow
      key={priority.id}
      priority={priority}
      index={index}
      isEditable={editable}
      onUpdate={updatePriority}
      onRemove={removePriority}
    />
  ));

  return (
    <div style={{ marginBottom: 'var(--space-5)' }}>
      <div className="section-title">
        <Target size={12} style={{ marginRight: 4, position: 'relative', top: 1 }} />
        Top priorities
      </div>
      <div ref={card} className={celebrating ? 'section-card completion-celebrate' : 'section-card'}>
        <DayLoaded>
          <>
            {priorities.length === 0 && (
              <div
                style={{
                  textAlign: 'center',
                  padding: 'var(--space-4) 0',
                  color: 'var(--text-tertiary)',
                }}
              >
                <CircleCheck size={28} style={{ opacity: 0.3, marginBottom: 'var(--space-1)' }} />
                <div style={{ fontSize: 'var(--text-sm)' }}>우선순위를 추가하세요</div>
              </div>
            )}
            {editable ? (
              <DndContext
                sensors={sensors}
                collisionDetection={closestCenter}
                onDragEnd={onDragEnd}
                accessibility={{ announcements: priorityAnnouncements(priorities), screenReaderInstructions: DRAG_INSTRUCTIONS }}
              >
                <SortableContext items={priorities.map((p) => p.id)} strategy={verticalListSortingStrategy}>
                  {rows}
                </SortableContext>
              </DndContext>
            ) : (
              rows
            )}
            {editable && priorities.length < MAX_PRIORITIES && (
              <AddButton onClick={add} />
            )}
          </>
        </DayLoaded>
      </div>
    </div>
  );
}

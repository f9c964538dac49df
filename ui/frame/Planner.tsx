import { DndContext, useSensor, useSensors } from '@dnd-kit/core';
import { memo } from 'react';
import { BacklogPanel } from '../boards/BacklogPanel';
import { BoardDragOverlay } from '../boards/BoardDragOverlay';
import { BrainDumpPanel } from '../boards/BrainDumpPanel';
import { DropAnnouncement } from '../boards/DropAnnouncement';
import { boardAnnouncements } from '../boards/boardAnnouncements';
import { DraggedIdProvider } from '../boards/draggedId';
import { DRAG_INSTRUCTIONS } from '../shared/dragAnnouncements';
import { KanbanPanel } from '../boards/KanbanPanel';
import { boardAutoScroll, boardCollision, SettledPointerSensor } from '../boards/dropTargeting';
import { useBoardDrag } from '../boards/useBoardDrag';
import { MiniCalendar } from '../day/MiniCalendar';
import { PrioritiesPanel } from '../day/PrioritiesPanel';
import { TimeBox } from '../day/TimeBox';
import { plannerColumns } from '../shared/layout';
import { useSettingsStore } from '../shared/useSettingsStore';
import { useLeftColumnResize } from './useLeftColumnResize';

// A drag starts only after the pointer has moved more than 5 px with the button down,
// so clicks on rows stay clicks.
const DRAG_START_DISTANCE = 5;

const collisionDetection = boardCollision(() => useSettingsStore.getState().backlogOpen);
const accessibility = { announcements: boardAnnouncements, screenReaderInstructions: DRAG_INSTRUCTIONS };

// The floating copy's state changes at the start and the end of every drag; the grid and
// the slide-out do not draw again for it.
const PlannerBody = memo(function PlannerBody() {
  const leftWidth = useSettingsStore((s) => s.leftWidth);
  const startResize = useLeftColumnResize();
  return (
    <>
      <div className="planner-grid" style={{ gridTemplateColumns: plannerColumns(leftWidth) }}>
        <div className="planner-col">
          <MiniCalendar />
          <PrioritiesPanel />
          <BrainDumpPanel />
        </div>
        <div className="resize-handle" onPointerDown={startResize} />
        <div className="planner-col" style={{ display: 'flex', flexDirection: 'column' }}>
          <TimeBox />
        </div>
        <div className="planner-col" style={{ display: 'flex', flexDirection: 'column' }}>
          <KanbanPanel mode="workflow" />
        </div>
      </div>
      <BacklogPanel />
    </>
  );
});

export function Planner() {
  const sensors = useSensors(useSensor(SettledPointerSensor, { activationConstraint: { distance: DRAG_START_DISTANCE } }));
  const { dragState, handleDragStart, handleDragEnd } = useBoardDrag();

  return (
    <DndContext
      sensors={sensors}
      collisionDetection={collisionDetection}
      autoScroll={boardAutoScroll}
      accessibility={accessibility}
      onDragStart={handleDragStart}
      onDragEnd={handleDragEnd}
    >
      <DraggedIdProvider>
        <PlannerBody />
      </DraggedIdProvider>
      <BoardDragOverlay dragState={dragState} />
      <DropAnnouncement />
    </DndContext>
  );
}

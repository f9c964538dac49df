import { closestCorners, DndContext, PointerSensor, useSensor, useSensors } from '@dnd-kit/core';
import { MiniCalendar } from '../day/MiniCalendar';
import { PrioritiesPanel } from '../day/PrioritiesPanel';
import { TimeBox } from '../day/TimeBox';
import { plannerColumns } from './layout';
import { useLeftColumnResize } from './useLeftColumnResize';
import { useSettingsStore } from './useSettingsStore';

// A drag starts only after the pointer has moved more than 5 px with the button down,
// so clicks on rows stay clicks.
const DRAG_START_DISTANCE = 5;

export function Planner() {
  const leftWidth = useSettingsStore((s) => s.leftWidth);
  const startResize = useLeftColumnResize();
  const sensors = useSensors(useSensor(PointerSensor, { activationConstraint: { distance: DRAG_START_DISTANCE } }));

  return (
    <DndContext sensors={sensors} collisionDetection={closestCorners}>
      <div className="planner-grid" style={{ gridTemplateColumns: plannerColumns(leftWidth) }}>
        <div className="planner-col">
          <MiniCalendar />
          <PrioritiesPanel />
        </div>
        <div className="resize-handle" onMouseDown={startResize} />
        <div className="planner-col" style={{ display: 'flex', flexDirection: 'column' }}>
          <TimeBox />
        </div>
        <div className="planner-col" />
      </div>
    </DndContext>
  );
}

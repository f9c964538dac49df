import {
  DndContext,
  PointerSensor,
  useDraggable,
  useSensor,
  useSensors,
  type CollisionDetection,
  type DragEndEvent,
  type SensorDescriptor,
} from '@dnd-kit/core';
import { act, render } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { SettledPointerSensor } from '@/boards/dropTargeting';

// The target is decided by how far the card has been carried: near its start, or far
// below it.
const byDistance: CollisionDetection = ({ collisionRect }) => [{ id: collisionRect.top >= 100 ? 'far' : 'near' }];

function Card() {
  const { setNodeRef, listeners, attributes } = useDraggable({ id: 'card' });
  return <div ref={setNodeRef} data-testid="card" {...listeners} {...attributes} />;
}

function Board({ sensor, onDragEnd }: { sensor: typeof PointerSensor; onDragEnd: (event: DragEndEvent) => void }) {
  const sensors: SensorDescriptor<object>[] = useSensors(useSensor(sensor, { activationConstraint: { distance: 5 } }));
  return (
    <DndContext sensors={sensors} collisionDetection={byDistance} onDragEnd={onDragEnd}>
      <Card />
    </DndContext>
  );
}

const pointer = (type: string, y: number) =>
  new PointerEvent(type, { bubbles: true, cancelable: true, button: 0, isPrimary: true, clientX: 10, clientY: y });

const actEnvironment = globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean };

describe('the board pointer sensor', () => {
  // The window draws a move in a later task; the release must not wait for it, so these
  // events go in without act(), which would draw everything at once.
  beforeEach(() => {
    actEnvironment.IS_REACT_ACT_ENVIRONMENT = false;
  });
  afterEach(() => {
    actEnvironment.IS_REACT_ACT_ENVIRONMENT = true;
  });

  async function releaseRightAfterTheLastMove(sensor: typeof PointerSensor) {
    let ended: DragEndEvent | null = null;
    const { getByTestId } = render(<Board sensor={sensor} onDragEnd={(event) => (ended = event)} />);
    const card = getByTestId('card');
    card.dispatchEvent(pointer('pointerdown', 0));
    document.dispatchEvent(pointer('pointermove', 10));
    await act(async () => {
      await new Promise((resolve) => setTimeout(resolve, 20));
    });
    document.dispatchEvent(pointer('pointermove', 300));
    document.dispatchEvent(pointer('pointerup', 300));
    await act(async () => {
      await new Promise((resolve) => setTimeout(resolve, 20));
    });
    return ended as DragEndEvent | null;
  }

  it('decides a release that follows the last move at once where the pointer let go', async () => {
    const ended = await releaseRightAfterTheLastMove(SettledPointerSensor);
    expect(ended?.collisions?.[0]?.id).toBe('far');
    expect(ended?.delta.y).toBe(300);
  });

  it('where the plain sensor still reports the move before', async () => {
    const ended = await releaseRightAfterTheLastMove(PointerSensor);
    expect(ended?.collisions?.[0]?.id).toBe('near');
  });
});

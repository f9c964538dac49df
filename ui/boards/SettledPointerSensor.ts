import { PointerSensor, type PointerSensorProps } from '@dnd-kit/core';
import type { Coordinates } from '@dnd-kit/utilities';
import { flushSync } from 'react-dom';

// The drag context draws each pointer move later, in a task of its own, and the drop reads
// what was last drawn. A release that comes before that task (a busy frame on a long
// board) would drop the card where it was one or more moves earlier: in its own column
// instead of the column under the pointer. So the release first draws the last move at
// once, and the drop is decided where the pointer let go.
export class SettledPointerSensor extends PointerSensor {
  constructor(props: PointerSensorProps) {
    let last: Coordinates | null = null;
    super({
      ...props,
      onMove: (coordinates) => {
        last = coordinates;
        props.onMove(coordinates);
      },
      onEnd: () => {
        const settled = last;
        if (settled) flushSync(() => props.onMove(settled));
        props.onEnd();
      },
    });
  }
}

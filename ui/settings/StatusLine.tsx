import { useLayoutEffect, useRef } from 'react';
import type { StatusMessage } from './statusMessage';

// The shown line and the unseen one share one cell: the room is the taller of the two.
const slotStyle = { display: 'grid' } as const;
const lineStyle = { gridArea: '1 / 1', textAlign: 'center', padding: 'var(--space-2) var(--space-4)', fontSize: 'var(--text-base)' } as const;
const roomStyle = { ...lineStyle, visibility: 'hidden' } as const;

// The line sits under all six sections, below the fold of a window of ordinary height:
// each report is brought into view before it is painted, or it would come and go unseen.
// Its room stays while no report is shown (an unseen line of the same kind holds it), so
// that a report going away moves nothing: the next click lands where the user aimed.
export function StatusLine({ message }: { message: StatusMessage }) {
  const line = useRef<HTMLDivElement>(null);
  useLayoutEffect(() => {
    line.current?.scrollIntoView?.({ block: 'nearest' });
  }, [message]);
  return (
    <div style={slotStyle}>
      <div aria-hidden="true" className="badge badge-success" style={roomStyle}>
        {'\u00a0'}
      </div>
      {message.text !== '' && (
        <div
          ref={line}
          role="status"
          className={`badge ${message.type === 'error' ? 'badge-danger' : 'badge-success'}`}
          style={lineStyle}
        >
          {message.text}
        </div>
      )}
    </div>
  );
}

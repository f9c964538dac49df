import type { StatusMessage } from './statusMessage';

// The shown line and the unseen one share one cell: the room is the taller of the two.
// The cell sticks to the bottom of the scrolling view while its place lies below it, so
// a report is seen without the view scrolling under the pointer; clicks pass through the
// cell to whatever it lies over.
const slotStyle = { display: 'grid', position: 'sticky', bottom: 0, pointerEvents: 'none' } as const;
const lineStyle = { gridArea: '1 / 1', textAlign: 'center', padding: 'var(--space-2) var(--space-4)', fontSize: 'var(--text-base)' } as const;
const roomStyle = { ...lineStyle, visibility: 'hidden' } as const;

// The line sits under all six sections, below the fold of a window of ordinary height.
// Its room stays while no report is shown (an unseen line of the same kind holds it), so
// that a report coming or going moves nothing: the next click lands where the user aimed.
export function StatusLine({ message }: { message: StatusMessage }) {
  return (
    <div style={slotStyle}>
      <div aria-hidden="true" className="badge badge-success" style={roomStyle}>
        {'\u00a0'}
      </div>
      {message.text !== '' && (
        <div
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

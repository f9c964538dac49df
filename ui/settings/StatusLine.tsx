import { useLayoutEffect, useRef } from 'react';
import type { StatusMessage } from './statusMessage';

// The line sits under all six sections, below the fold of a window of ordinary height:
// each report is brought into view before it is painted, or it would come and go unseen.
export function StatusLine({ message }: { message: StatusMessage }) {
  const line = useRef<HTMLDivElement>(null);
  useLayoutEffect(() => {
    line.current?.scrollIntoView?.({ block: 'nearest' });
  }, [message]);
  if (message.text === '') return null;
  return (
    <div
      ref={line}
      role="status"
      className={`badge ${message.type === 'error' ? 'badge-danger' : 'badge-success'}`}
      style={{ textAlign: 'center', padding: 'var(--space-2) var(--space-4)', fontSize: 'var(--text-base)' }}
    >
      {message.text}
    </div>
  );
}

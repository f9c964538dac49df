import type { StatusMessage } from './statusMessage';

export function StatusLine({ message }: { message: StatusMessage }) {
  if (message.text === '') return null;
  return (
    <div
      role="status"
      className={`badge ${message.type === 'error' ? 'badge-danger' : 'badge-success'}`}
      style={{ textAlign: 'center', padding: 'var(--space-2) var(--space-4)', fontSize: 'var(--text-base)' }}
    >
      {message.text}
    </div>
  );
}

import { Plus } from 'lucide-react';

const addButtonStyle = {
  width: '100%',
  marginTop: 'var(--space-2)',
  display: 'flex',
  alignItems: 'center',
  justifyContent: 'center',
  gap: 'var(--space-1)',
} as const;

// The full-width "추가" button under a list.
export function AddButton({ onClick }: { onClick: () => void }) {
  return (
    <button type="button" className="planner-btn" onClick={onClick} style={addButtonStyle}>
      <Plus size={14} />
      추가
    </button>
  );
}

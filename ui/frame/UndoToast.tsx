import { useEffect, useState, type CSSProperties } from 'react';
import { reportOutcome } from '../shared/reportError';
import { useUndoStore } from '../shared/useUndoStore';

const TOAST_MS = 4000;

const toastStyle: CSSProperties = {
  position: 'fixed',
  // Above the failure notices' band.
  bottom: 'calc(var(--space-6) + var(--notice-band, 0px))',
  left: '50%',
  transform: 'translateX(-50%)',
  display: 'flex',
  alignItems: 'center',
  gap: 'var(--space-4)',
  padding: 'var(--space-3) var(--space-5)',
  background: 'var(--text-primary)',
  color: 'var(--bg-surface)',
  borderRadius: 'var(--radius-xl)',
  boxShadow: 'var(--shadow-xl)',
  zIndex: 'var(--z-toast)',
  fontSize: 'var(--text-base)',
  fontFamily: 'var(--font-sans)',
  animation: 'slideUp 0.2s ease-out',
  // It floats over the bottom rows of the time box: only its buttons take clicks.
  pointerEvents: 'none',
};

const textButtonStyle: CSSProperties = {
  background: 'transparent',
  border: 'none',
  color: 'var(--accent)',
  fontWeight: 'var(--weight-semibold)',
  fontSize: 'var(--text-base)',
  fontFamily: 'var(--font-sans)',
  padding: '2px var(--space-2)',
  borderRadius: 'var(--radius-sm)',
  cursor: 'pointer',
  pointerEvents: 'auto',
};

export function UndoToast() {
  const past = useUndoStore((s) => s.past);
  const future = useUndoStore((s) => s.future);
  const lastPushTime = useUndoStore((s) => s.lastPushTime);
  const notice = useUndoStore((s) => s.notice);
  const undo = useUndoStore((s) => s.undo);
  const redo = useUndoStore((s) => s.redo);
  const [shown, setShown] = useState(false);

  // Every change of the history restarts the 4-second window.
  useEffect(() => {
    if (lastPushTime === 0) return;
    setShown(true);
    const timer = window.setTimeout(() => setShown(false), TOAST_MS);
    return () => window.clearTimeout(timer);
  }, [lastPushTime]);

  // A dropped step is reported even when it was the history's last entry.
  if (!shown || (past.length === 0 && future.length === 0 && notice === '')) return null;

  const label = notice !== '' ? notice : past.length > 0 ? past[past.length - 1].label : '';
  return (
    <div style={toastStyle} role="status">
      <span>{label}</span>
      {past.length > 0 && (
        <button type="button" style={textButtonStyle} onClick={() => reportOutcome('Failed to undo:', undo())}>
          실행 취소
        </button>
      )}
      {future.length > 0 && (
        <button type="button" style={{ ...textButtonStyle, opacity: 0.7 }} onClick={() => reportOutcome('Failed to redo:', redo())}>
          다시 실행
        </button>
      )}
    </div>
  );
}

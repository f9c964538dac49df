import { RotateCw, X } from 'lucide-react';
import { sendHeldSave } from '../shared/heldSaves';
import { useErrorNoticeStore } from '../shared/reportError';

// Failed changes, newest last, each until closed or until the same change succeeds.
// Closing a notice only hides it: a change the store keeps still goes out by itself, with
// the next change of its kind, on "다시 시도" and at quit.
export function ErrorNotices() {
  const notices = useErrorNoticeStore((s) => s.notices);
  const dismiss = useErrorNoticeStore((s) => s.dismiss);
  if (notices.length === 0) return null;
  return (
    <div className="error-notices">
      {notices.map((notice) => (
        <div key={notice.context} className="error-notice" role="alert">
          <span className="error-notice-text">{notice.text}</span>
          {notice.canRetry && (
            <button type="button" className="error-notice-button error-notice-retry" onClick={() => void sendHeldSave(notice.context)}>
              <RotateCw size={12} />
              다시 시도
            </button>
          )}
          <button type="button" className="error-notice-button error-notice-close" onClick={() => dismiss(notice.context)}>
            <X size={12} />
            닫기
          </button>
        </div>
      ))}
    </div>
  );
}

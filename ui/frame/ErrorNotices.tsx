import { X } from 'lucide-react';
import { useErrorNoticeStore } from '../shared/reportError';

// Failed changes, newest last, each until closed or until the same change succeeds.
export function ErrorNotices() {
  const notices = useErrorNoticeStore((s) => s.notices);
  const dismiss = useErrorNoticeStore((s) => s.dismiss);
  if (notices.length === 0) return null;
  return (
    <div className="error-notices">
      {notices.map((notice) => (
        <div key={notice.context} className="error-notice" role="alert">
          <span className="error-notice-text">{notice.text}</span>
          <button type="button" className="error-notice-close" onClick={() => dismiss(notice.context)}>
            <X size={12} />
            닫기
          </button>
        </div>
      ))}
    </div>
  );
}

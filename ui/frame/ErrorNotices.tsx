import { RotateCw, X } from 'lucide-react';
import { useLayoutEffect, useRef } from 'react';
import { heldNamesOf, sendHeldSave, useHeldSavesStore } from '../shared/heldSaves';
import { useErrorNoticeStore } from '../shared/reportError';

// The band's height, kept free by the frame, the backlog and every dialog's surround.
const BAND_HEIGHT = '--notice-band';

// Failed changes, newest last, each until closed or until the same change succeeds; each
// names what it holds, as the quit's wait does, so that a change that shows up later by
// itself comes with its reason. Closing a notice only hides it: a change the store keeps
// still goes out by itself, with the next change of its kind, on "다시 시도" and at quit.
export function ErrorNotices() {
  const notices = useErrorNoticeStore((s) => s.notices);
  const dismiss = useErrorNoticeStore((s) => s.dismiss);
  const held = useHeldSavesStore((s) => s.held);
  const band = useRef<HTMLDivElement>(null);
  const shown = notices.length > 0;

  // Measured before the frame is drawn, and again whenever the band grows or shrinks, so
  // that it never lies over anything for a frame.
  useLayoutEffect(() => {
    const element = band.current;
    if (!shown || !element) return;
    const root = document.documentElement.style;
    const mark = () => root.setProperty(BAND_HEIGHT, `${element.offsetHeight}px`);
    mark();
    const observer = typeof ResizeObserver === 'undefined' ? null : new ResizeObserver(mark);
    observer?.observe(element);
    return () => {
      observer?.disconnect();
      root.removeProperty(BAND_HEIGHT);
    };
  }, [shown]);

  if (!shown) return null;
  return (
    <div ref={band} className="error-notices">
      {notices.map((notice) => {
        const names = heldNamesOf(held, notice.context);
        return (
          <div key={notice.context} className="error-notice" role="alert">
            <div className="error-notice-body">
              <span className="error-notice-text">{notice.text}</span>
              {names.length > 0 && (
                <ul className="error-notice-held">
                  {names.map((name) => (
                    <li key={name}>{name}</li>
                  ))}
                </ul>
              )}
            </div>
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
        );
      })}
    </div>
  );
}

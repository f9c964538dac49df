import { useEffect, useState } from 'react';
import { nowLineTop } from './timeBoxGeometry';

const REFRESH_MS = 15_000;

export function NowLine({ getNow }: { getNow: () => Date }) {
  const [top, setTop] = useState(() => nowLineTop(getNow()));

  useEffect(() => {
    const timer = window.setInterval(() => setTop(nowLineTop(getNow())), REFRESH_MS);
    return () => window.clearInterval(timer);
  }, [getNow]);

  if (top === null) return null;
  return (
    <div
      data-now-line=""
      style={{
        position: 'absolute',
        top,
        left: 4,
        right: 4,
        height: 2,
        background: 'var(--color-indicator)',
        borderRadius: 1,
        boxShadow: '0 0 6px var(--color-indicator-glow)',
        pointerEvents: 'none',
        zIndex: 10,
      }}
    >
      <div
        style={{
          position: 'absolute',
          left: 0,
          top: -3,
          width: 8,
          height: 8,
          borderRadius: '50%',
          background: 'var(--color-indicator)',
        }}
      />
    </div>
  );
}

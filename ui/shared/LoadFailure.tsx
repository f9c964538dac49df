import { RotateCw } from 'lucide-react';
import type { ReactNode } from 'react';

export interface LoadFailureProps {
  // What could not be loaded, as a sentence: "보드를 불러오지 못했습니다".
  title: string;
  cause: string;
  // A new load is on its way: the button waits for its answer.
  retrying?: boolean;
  onRetry: () => void;
}

// Drawn in place of a panel's rows when they did not load. An empty list there would
// look like a day or a board without entries and invite typing over what the file holds.
export function LoadFailure({ title, cause, retrying = false, onRetry }: LoadFailureProps) {
  return (
    <div className="load-failure" role="alert" data-load-failure="">
      <div className="load-failure-title">{title}</div>
      <div className="load-failure-cause">{cause}</div>
      <button type="button" className="planner-btn load-failure-retry" disabled={retrying} onClick={onRetry}>
        <RotateCw size={12} />
        다시 시도
      </button>
    </div>
  );
}

export interface LoadGateProps extends Omit<LoadFailureProps, 'cause'> {
  // The last load's failure, or null once loaded.
  cause: string | null;
  // The failure stands in a card of its own, where the rows had their own frame.
  framed?: boolean;
  // The rows and every control that adds to them or changes them.
  children: ReactNode;
}

// A failed load blocks edits: until a load succeeds, the panel's rows and controls are not
// drawn at all, and the failure with its "다시 시도" stands in their place.
export function LoadGate({ cause, framed = false, children, ...failure }: LoadGateProps) {
  if (cause === null) return children;
  const shown = <LoadFailure cause={cause} {...failure} />;
  return framed ? <div className="section-card">{shown}</div> : shown;
}

import { RotateCw } from 'lucide-react';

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

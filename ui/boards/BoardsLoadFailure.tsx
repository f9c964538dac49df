import { useState, type ReactNode } from 'react';
import { LoadGate } from '../shared/LoadFailure';
import { useItemsStore } from './useItemsStore';

export const BOARDS_LOAD_FAILED = '보드를 불러오지 못했습니다';

// A board's lists, or, while the last load of the boards failed, the failure in their
// place; "다시 시도" loads both boards again.
export function BoardsLoaded({ framed, children }: { framed?: boolean; children: ReactNode }) {
  const cause = useItemsStore((s) => s.loadFailure);
  const [retrying, setRetrying] = useState(false);
  const retry = () => {
    setRetrying(true);
    void useItemsStore
      .getState()
      .loadPersistentData()
      .finally(() => setRetrying(false));
  };
  return (
    <LoadGate title={BOARDS_LOAD_FAILED} cause={cause} retrying={retrying} framed={framed} onRetry={retry}>
      {children}
    </LoadGate>
  );
}

import { useState } from 'react';
import { LoadFailure } from '../shared/LoadFailure';
import { useItemsStore } from './useItemsStore';

export const BOARDS_LOAD_FAILED = '보드를 불러오지 못했습니다';

// Stands for a board's lists while the last load of the boards failed; "다시 시도" loads
// both boards again.
export function BoardsLoadFailure() {
  const cause = useItemsStore((s) => s.loadFailure);
  const [retrying, setRetrying] = useState(false);
  if (cause === null) return null;
  const retry = () => {
    setRetrying(true);
    void useItemsStore
      .getState()
      .loadPersistentData()
      .finally(() => setRetrying(false));
  };
  return <LoadFailure title={BOARDS_LOAD_FAILED} cause={cause} retrying={retrying} onRetry={retry} />;
}

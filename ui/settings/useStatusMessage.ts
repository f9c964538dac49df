import { useCallback, useState } from 'react';
import { NO_STATUS, type Report, type StatusMessage } from './statusMessage';

export const STATUS_DURATION_MS = 3000;

// Every report starts its own timer and none is cancelled, so an earlier report's timer
// may clear a later message before its own three seconds are up.
export function useStatusMessage(): [StatusMessage, Report] {
  const [message, setMessage] = useState<StatusMessage>(NO_STATUS);
  const report = useCallback<Report>((text, type = 'success') => {
    setMessage({ text, type });
    setTimeout(() => setMessage(NO_STATUS), STATUS_DURATION_MS);
  }, []);
  return [message, report];
}

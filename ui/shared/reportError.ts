import { create } from 'zustand';
import { failureCause } from './failureCause';
import { canSendAgain, heldSaveFailed, heldSaveStored } from './heldSaves';

// The page's one way of reporting a failure. Every failure is written to the console with
// its context (the shell copies console errors to its standard error). A failed change of
// data also puts up a notice, since otherwise the screen would look saved while the core
// holds nothing; it stays until the user closes it or the same kind of change succeeds.
// Where the store keeps the failed change, it goes again by itself (shared/heldSaves) and
// the notice offers to send it at once.
// A failed load of the day or the boards is shown by the panels it left without rows
// (shared/LoadFailure), not by a notice.
const CONSOLE_ONLY = new Set([
  'Failed to load day:',
  'Failed to load persistent data:',
  'Failed to load stats:',
  'Failed to open attachment:',
  'Interface error:',
]);

export const NOTICE_PREFIX = '저장하지 못했습니다: ';

export interface ErrorNotice {
  context: string;
  text: string;
  canRetry: boolean;
}

interface ErrorNoticeState {
  notices: ErrorNotice[];
  dismiss: (context: string) => void;
}

export const useErrorNoticeStore = create<ErrorNoticeState>()((set) => ({
  notices: [],
  dismiss: (context) => set((s) => ({ notices: s.notices.filter((n) => n.context !== context) })),
}));

// A rejection usually carries the core's own text.
export function coreText(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}

// What the user is told of a failed change, in the notice and where the change was made.
export function noticeText(error: unknown): string {
  return `${NOTICE_PREFIX}${failureCause(coreText(error))}`;
}

// A null context is a failed load whose console line has always been the bare error.
export function reportError(context: string | null, error: unknown, ...details: unknown[]): void {
  if (context === null) {
    console.error(error, ...details);
    return;
  }
  console.error(context, error, ...details);
  if (CONSOLE_ONLY.has(context)) return;
  heldSaveFailed(context, failureCause(coreText(error)));
  const notice: ErrorNotice = { context, text: noticeText(error), canRetry: canSendAgain(context) };
  useErrorNoticeStore.setState((s) => ({
    notices: [...s.notices.filter((n) => n.context !== context), notice],
  }));
}

// The change that failed under this context has now gone through: its notice is stale.
export function reportSuccess(context: string): void {
  heldSaveStored(context);
  const { notices, dismiss } = useErrorNoticeStore.getState();
  if (notices.some((n) => n.context === context)) dismiss(context);
}

// For a change whose caller waits for nothing: its outcome goes through the same path.
export function reportOutcome(context: string, work: Promise<unknown>): Promise<void> {
  return work.then(
    () => reportSuccess(context),
    (error: unknown) => reportError(context, error),
  );
}

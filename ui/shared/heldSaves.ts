import { create } from 'zustand';
import { changesUnanswered, onChangeAnswered, withBusyWait } from '../client/invoke';

// Changes the screen shows but the core does not hold yet: saves that wait for a pause in
// the user's changes (the priorities, a reordered column), and saves that failed (a locked
// database, a full disk). Either would be lost if the program ended now. Every rule about
// them lives here; the stores only say what they hold and how to send it.
//
// | case                 | rule                                                                |
// |----------------------|---------------------------------------------------------------------|
// | held                 | a failed save is kept, one entry per thing saved (a date's rows, a  |
// |                      | column's order, a block, an item's text), until a send of it is     |
// |                      | stored                                                              |
// | newer wins           | a newer send of a held thing replaces what goes again; an older     |
// |                      | answer never clears nor keeps over a newer send's                   |
// | sent again           | with the next change of its kind; at once on "다시 시도"; and by     |
// |                      | itself after RETRY_FIRST_MS, doubling up to RETRY_MAX_MS, until      |
// |                      | stored                                                              |
// | sent at quit         | every kind at once, waiting ones included; then every QUIT_RETRY_MS |
// |                      | for as long as any is held, and the program ends once none is and   |
// |                      | every change sent before has been answered                          |
// | sent by this module  | (by itself, at quit) waits only HELD_BUSY_WAIT_MS for another       |
// |                      | program's hold, so that reads are not held up behind it             |
// | dropped              | only when the user says so: quitting without saving them, deleting  |
// |                      | the thing, closing the dialog it was typed in; or when a newer      |
// |                      | change of the thing makes it moot (an item's move, by a later move  |
// |                      | or step of that item), or the core answers the thing is gone        |
// | a sender that fails  | is that kind's own outcome: the others are still sent, and neither  |
// |                      | a retry nor the quit flush rejects                                  |

export const RETRY_FIRST_MS = 1000;
export const RETRY_MAX_MS = 30000;
export const QUIT_RETRY_MS = 1000;
// A send that goes again waits this long for another program's hold on the data file; the
// user's own first send of a change waits the core's full time.
export const HELD_BUSY_WAIT_MS = 200;

// ---- What one store keeps of its failed saves ----

export interface Unsaved<T> {
  value: T;
  attempt: number;
}

export type UnsavedMap<T> = Readonly<Record<string, Unsaved<T>>>;

export interface SaveAttempts {
  // Numbers a send of `key`; later sends get higher numbers.
  begin: (key: string) => number;
  failed: <T>(map: UnsavedMap<T>, key: string, value: T, attempt: number) => UnsavedMap<T>;
  stored: <T>(map: UnsavedMap<T>, key: string, attempt: number) => UnsavedMap<T>;
}

// Answers may come back in any order. A failure is kept only when no newer send of the same
// thing is on its way (that one carries the newer state and decides); a success clears what
// failed before it, never a failure of a send made after it.
export function createSaveAttempts(): SaveAttempts {
  let count = 0;
  const newest = new Map<string, number>();
  return {
    begin: (key) => {
      count += 1;
      newest.set(key, count);
      return count;
    },
    failed: (map, key, value, attempt) => {
      if (newest.get(key) !== attempt) return map;
      return { ...map, [key]: { value, attempt } };
    },
    stored: (map, key, attempt) => {
      const kept = map[key];
      if (kept === undefined || kept.attempt > attempt) return map;
      const rest = { ...map };
      delete rest[key];
      return rest;
    },
  };
}

// A send of newer state for a kept thing: should the program end before its answer, what
// goes out again is this newer state, never the older one that failed.
export function withNewest<T>(map: UnsavedMap<T>, key: string, value: T): UnsavedMap<T> {
  const kept = map[key];
  return kept === undefined ? map : { ...map, [key]: { value, attempt: kept.attempt } };
}

export function hasUnsaved<T>(map: UnsavedMap<T>): boolean {
  return Object.keys(map).length > 0;
}

// ---- The kinds of saves, and when they go out again ----

// Sends at once all a store holds of one kind, waiting and failed; its outcome is the
// store's to report (reportError / reportSuccess with the kind).
type SendNow = () => Promise<unknown> | void;

export interface HeldKind {
  send: SendNow;
  // What is held after a failure, named for the user ("2026-12-17의 우선순위").
  held: () => string[];
}

// The kind is the failure message of its changes, as the notices know them.
const kinds = new Map<string, HeldKind>();

interface Retry {
  timer: ReturnType<typeof setTimeout> | null;
  delay: number;
}
const retries = new Map<string, Retry>();

// 'running' until the shell asks the page to quit; 'sending' while the quit's flush, and
// every change sent before it, is answered; 'waiting' while saves are held after it; then
// the program may end: 'done' with everything stored, 'dropped' when the user chose to
// quit without what is held.
export type QuitStage = 'running' | 'sending' | 'waiting' | 'done' | 'dropped';

export interface HeldItem {
  kind: string;
  name: string;
}

interface HeldSavesState {
  quit: QuitStage;
  // What is held, as last counted; with the core's text of each kind's last failure.
  held: HeldItem[];
  causes: Readonly<Record<string, string>>;
}

export const useHeldSavesStore = create<HeldSavesState>()(() => ({ quit: 'running', held: [], causes: {} }));

// The names of what a kind holds, as last counted: the quit's wait and the failure notices
// name the held changes by these, and only these.
export function heldNamesOf(held: readonly HeldItem[], kind: string): string[] {
  return held.filter((item) => item.kind === kind).map((item) => item.name);
}

function heldOf(kind: string): string[] {
  try {
    return kinds.get(kind)?.held() ?? [];
  } catch {
    return [];
  }
}

// The quit's first sends are on their way: until they are answered, what they carry may
// still fail and be held.
let quitFlushing = false;

function count(): HeldItem[] {
  const held = [...kinds.keys()].flatMap((kind) => heldOf(kind).map((name) => ({ kind, name })));
  const { quit } = useHeldSavesStore.getState();
  const next: Partial<HeldSavesState> = { held };
  if (quit === 'waiting' && !quitFlushing) next.quit = quitOutcome(held);
  useHeldSavesStore.setState(next);
  return held;
}

// Once the quit's first sends are answered: waiting while anything is held; done only when
// nothing is and every change sent before has been answered too (a change still on its way
// may yet fail and be held), else still sending.
function quitOutcome(held: HeldItem[]): 'waiting' | 'sending' | 'done' {
  if (held.length > 0) return 'waiting';
  return changesUnanswered() === 0 ? 'done' : 'sending';
}

// A change sent before the quit (or during its wait) that is answered now: the quit's
// outcome waits for it, since a failed one is held by its store and waited for like any.
function quitAfterAnswer(): void {
  if (quitFlushing) return;
  const { quit } = useHeldSavesStore.getState();
  if (quit !== 'sending' && quit !== 'waiting') return;
  const held = count();
  if (quit === 'sending') settleQuit(held);
}

onChangeAnswered(quitAfterAnswer);

// The quit's sends are answered: what is held goes again every QUIT_RETRY_MS.
function settleQuit(held: HeldItem[]): void {
  if (useHeldSavesStore.getState().quit === 'dropped') return;
  const outcome = quitOutcome(held);
  useHeldSavesStore.setState({ quit: outcome });
  if (outcome !== 'waiting') return;
  // A kind whose answer came before the stage changed went on the slower schedule.
  for (const { kind } of held) {
    stopRetry(kind);
    sendAgainLater(kind);
  }
}

// Answers a function that takes the kind away again (a dialog that closes).
export function registerHeldSaves(kind: string, send: SendNow, held: () => string[]): () => void {
  const entry: HeldKind = { send, held };
  kinds.set(kind, entry);
  return () => {
    if (kinds.get(kind) !== entry) return;
    kinds.delete(kind);
    stopRetry(kind);
    count();
  };
}

export function canSendAgain(kind: string): boolean {
  return heldOf(kind).length > 0;
}

// Never rejects: a sender that throws or rejects is that kind's failure alone. `again`:
// the send repeats one that failed, on this module's own account, and waits only briefly
// for another program's hold.
export function sendHeldSave(kind: string, again = false): Promise<void> {
  const entry = kinds.get(kind);
  if (!entry) return Promise.resolve();
  return Promise.resolve()
    .then(() => (again ? withBusyWait(HELD_BUSY_WAIT_MS, entry.send) : entry.send()))
    .then(
      () => undefined,
      (error: unknown) => {
        console.error('Interface error:', error);
      },
    )
    .then(() => {
      count();
    });
}

// Kinds that hold failed saves go again briefly; changes that only wait for their pause
// go out for the first time, with the core's full wait.
export function flushHeldSaves(): Promise<void> {
  return Promise.all([...kinds.keys()].map((kind) => sendHeldSave(kind, canSendAgain(kind)))).then(() => undefined);
}

// Every kind's coming send by itself is called off (the quit starts its own schedule).
export function stopSendingAgain(): void {
  for (const kind of [...retries.keys()]) stopRetry(kind);
}

function stopRetry(kind: string): void {
  const retry = retries.get(kind);
  if (retry?.timer) clearTimeout(retry.timer);
  retries.delete(kind);
}

// After a failed save of a kind that holds it: the kind goes again by itself, sooner while
// the program is quitting.
function sendAgainLater(kind: string): void {
  const stage = useHeldSavesStore.getState().quit;
  if (stage === 'dropped' || !canSendAgain(kind)) return;
  const retry = retries.get(kind) ?? { timer: null, delay: RETRY_FIRST_MS };
  if (retry.timer !== null) return;
  const quitting = stage !== 'running';
  const delay = quitting ? QUIT_RETRY_MS : retry.delay;
  retry.delay = Math.min(retry.delay * 2, RETRY_MAX_MS);
  retry.timer = setTimeout(() => {
    retry.timer = null;
    if (canSendAgain(kind)) void sendHeldSave(kind, true);
    else stopRetry(kind);
  }, delay);
  retries.set(kind, retry);
}

// Called by the error report for every failed change of a kind.
export function heldSaveFailed(kind: string, cause: string): void {
  if (!kinds.has(kind)) return;
  useHeldSavesStore.setState((s) => ({ causes: { ...s.causes, [kind]: cause } }));
  count();
  sendAgainLater(kind);
}

// Called by the error report once a kind has nothing failed left.
export function heldSaveStored(kind: string): void {
  if (!kinds.has(kind)) return;
  if (!canSendAgain(kind)) stopRetry(kind);
  count();
}

// ---- Quitting ----

// The shell's quit: everything goes out at once; what still fails is then sent every
// QUIT_RETRY_MS, and the page reports 'waiting' until it is stored or given up.
// Saves that failed before are shown waited for at once: their sends may each wait out a
// held lock again before answering.
export function beginQuit(): Promise<void> {
  if (useHeldSavesStore.getState().quit !== 'running') return Promise.resolve();
  stopSendingAgain();
  quitFlushing = true;
  useHeldSavesStore.setState({ quit: count().length > 0 ? 'waiting' : 'sending' });
  return flushHeldSaves().then(() => {
    quitFlushing = false;
    settleQuit(count());
  });
}

// The user's word: the program ends without what is still held.
export function quitWithoutSaving(): void {
  stopSendingAgain();
  useHeldSavesStore.setState({ quit: 'dropped' });
}

export function quitStage(): QuitStage {
  return useHeldSavesStore.getState().quit;
}

// What the quit's wait names, for the shell to name as well should it end without them.
export function quitWaitsFor(): string[] {
  return useHeldSavesStore.getState().held.map(({ name }) => name);
}

window.__quelmoraBeginQuit = beginQuit;
window.__quelmoraQuitStage = quitStage;
window.__quelmoraQuitWaitsFor = quitWaitsFor;

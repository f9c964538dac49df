// The shell puts its bridge on the window before this script runs; every call to the
// core goes through here.

export interface InvokeOptions {
  // How long the call may wait for another program's hold on the data file before it
  // fails; the core's own wait when absent.
  busyWaitMs?: number;
}

// Calls that leave the stored data as it was. Every other call may change it, and its
// change is not stored before it is answered.
const LEAVES_DATA = new Set(['attach_file', 'open_attachment', 'export_json', 'export_csv']);

function changesData(name: string): boolean {
  return !name.startsWith('get_') && !name.startsWith('plugin:') && !LEAVES_DATA.has(name);
}

let changesOnTheirWay = 0;
const settledListeners = new Set<() => void>();

// Changes sent and not yet answered, counted until the task after their answer, so that
// the caller's own handling of the answer (holding a failed save) has run by then.
export function changesUnanswered(): number {
  return changesOnTheirWay;
}

// `listener` runs each time a change has been answered and handled; answers a function
// that stops it.
export function onChangeAnswered(listener: () => void): () => void {
  settledListeners.add(listener);
  return () => {
    settledListeners.delete(listener);
  };
}

function changeAnswered(): void {
  setTimeout(() => {
    changesOnTheirWay -= 1;
    for (const listener of [...settledListeners]) listener();
  }, 0);
}

let scopedBusyWaitMs: number | null = null;

// Every call made while `send` runs (synchronously) waits at most `busyWaitMs` for another
// program's hold: sends that go again by themselves must not hold up the core's one
// command thread, and with it every read, for the core's full wait each time.
export function withBusyWait<T>(busyWaitMs: number, send: () => T): T {
  const outer = scopedBusyWaitMs;
  scopedBusyWaitMs = busyWaitMs;
  try {
    return send();
  } finally {
    scopedBusyWaitMs = outer;
  }
}

export function invoke<T = unknown>(name: string, args?: object, options?: InvokeOptions): Promise<T> {
  const busyWaitMs = options?.busyWaitMs ?? scopedBusyWaitMs;
  const sent = busyWaitMs === null || busyWaitMs === undefined ? options : { ...options, busyWaitMs };
  if (!changesData(name)) return window.quelmora.invoke(name, args ?? {}, sent) as Promise<T>;
  changesOnTheirWay += 1;
  let answer: Promise<T>;
  try {
    answer = window.quelmora.invoke(name, args ?? {}, sent) as Promise<T>;
  } catch (error) {
    changeAnswered();
    throw error;
  }
  answer.then(changeAnswered, changeAnswered);
  return answer;
}

// A key whose value is undefined must not reach the core at all, so that the core can
// answer "missing field" instead of guessing a value.
export function argsOf(values: Record<string, unknown>): Record<string, unknown> {
  const out: Record<string, unknown> = {};
  for (const key of Object.keys(values)) {
    if (values[key] !== undefined) out[key] = values[key];
  }
  return out;
}

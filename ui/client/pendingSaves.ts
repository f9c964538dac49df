// Changes the screen shows but the core does not hold yet: saves that wait for a pause in
// the user's changes (the priorities, a reordered column), and saves that failed (a locked
// database, a full disk). Either would be lost if the program ended now. Each store
// registers, under the failure message of its kind of change, how to send at once all it
// holds of that kind. The failed-save notice retries one kind through it; the shell calls
// window.__quelmoraFlushPendingSaves() before it ends and waits for the promise, which
// settles once every such save has been answered.
type SendNow = () => Promise<unknown> | void;

interface Sender {
  sendNow: SendNow;
  // Whether a failed change of this kind is kept to be sent again.
  holdsFailed: () => boolean;
}

const senders = new Map<string, Sender>();

export function registerPendingSave(kind: string, sendNow: SendNow, holdsFailed: () => boolean): void {
  senders.set(kind, { sendNow, holdsFailed });
}

export function canSendAgain(kind: string): boolean {
  return senders.get(kind)?.holdsFailed() ?? false;
}

// The outcome is the store's to report, as for any save of that kind.
export function sendPendingSave(kind: string): Promise<void> {
  const sender = senders.get(kind);
  if (!sender) return Promise.resolve();
  return Promise.resolve()
    .then(sender.sendNow)
    .then(
      () => undefined,
      () => undefined,
    );
}

export function flushPendingSaves(): Promise<void> {
  const sent = [...senders.keys()].map(sendPendingSave);
  return Promise.all(sent).then(() => undefined);
}

window.__quelmoraFlushPendingSaves = flushPendingSaves;

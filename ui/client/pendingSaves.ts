// Saves that wait for a pause in the user's changes (the priorities, a reordered column)
// would be lost if the program ended during the pause. Each store registers how to send
// its waiting save at once; the shell calls window.__quelmoraFlushPendingSaves() before
// it ends and waits for the promise, which settles once every such save has been answered.
type SendNow = () => Promise<unknown> | void;

const senders = new Set<SendNow>();

export function registerPendingSave(sendNow: SendNow): void {
  senders.add(sendNow);
}

export function flushPendingSaves(): Promise<void> {
  const sent = [...senders].map((sendNow) => Promise.resolve().then(sendNow));
  return Promise.allSettled(sent).then(() => undefined);
}

window.__quelmoraFlushPendingSaves = flushPendingSaves;

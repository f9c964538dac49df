import { vi, type Mock } from 'vitest';

export type Handler = (args: Record<string, unknown>) => unknown;

export type InvokeMock = Mock<(name: string, args?: object, options?: unknown) => Promise<unknown>>;

// Answers each command from the given table; an unknown command is rejected the way the
// core rejects one, so a test notices calls it did not expect.
export function installInvoke(handlers: Record<string, Handler>): InvokeMock {
  const invoke: InvokeMock = vi.fn(async (name: string, args?: object) => {
    const handler = handlers[name];
    if (!handler) throw `unknown command ${name}`;
    return handler((args ?? {}) as Record<string, unknown>);
  });
  window.quelmora = { invoke };
  return invoke;
}

export function emptyBoards(): Record<string, Handler> {
  return {
    get_brain_dump_items: () => [],
    get_kanban_items: () => ({ backlog: [], ready: [], inProgress: [], review: [], done: [] }),
  };
}

export function emptyDay(): Record<string, Handler> {
  return {
    get_priorities: () => [],
    get_time_blocks: () => [],
  };
}

export function commandNames(invoke: InvokeMock): string[] {
  return invoke.mock.calls.map((call) => call[0]);
}

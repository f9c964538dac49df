import { describe, expect, it, vi } from 'vitest';
import { useUndoStore, type UndoEntry } from '@/shared/useUndoStore';

function entry(label: string, log: string[] = []): UndoEntry {
  return {
    label,
    undo: vi.fn(async () => void log.push(`undo ${label}`)),
    redo: vi.fn(async () => void log.push(`redo ${label}`)),
  };
}

const labels = (list: UndoEntry[]) => list.map((e) => e.label);

describe('undo history', () => {
  it('keeps the last 30 entries, oldest first, after 31 pushes', () => {
    for (let i = 1; i <= 31; i++) useUndoStore.getState().push(entry(`e${i}`));
    const { past } = useUndoStore.getState();
    expect(past).toHaveLength(30);
    expect(past[0].label).toBe('e2');
    expect(past[29].label).toBe('e31');
  });

  it('never holds more than 30 entries over past and future', async () => {
    for (let i = 1; i <= 30; i++) useUndoStore.getState().push(entry(`e${i}`));
    for (let i = 0; i < 10; i++) await useUndoStore.getState().undo();
    useUndoStore.getState().push(entry('new'));
    const { past, future } = useUndoStore.getState();
    expect(past.length + future.length).toBeLessThanOrEqual(30);
    expect(future).toEqual([]);
    expect(labels(past).at(-1)).toBe('new');
  });

  it('undo and redo move the entry between the lists after its function ran', async () => {
    const log: string[] = [];
    const { push } = useUndoStore.getState();
    push(entry('A', log));
    push(entry('B', log));
    await useUndoStore.getState().undo();
    expect(labels(useUndoStore.getState().past)).toEqual(['A']);
    expect(labels(useUndoStore.getState().future)).toEqual(['B']);
    await useUndoStore.getState().undo();
    await useUndoStore.getState().redo();
    expect(labels(useUndoStore.getState().past)).toEqual(['A']);
    expect(labels(useUndoStore.getState().future)).toEqual(['B']);
    expect(log).toEqual(['undo B', 'undo A', 'redo A']);
  });

  it('a push after an undo empties the future', async () => {
    useUndoStore.getState().push(entry('A'));
    await useUndoStore.getState().undo();
    useUndoStore.getState().push(entry('C'));
    expect(useUndoStore.getState().future).toEqual([]);
    await useUndoStore.getState().redo();
    expect(labels(useUndoStore.getState().past)).toEqual(['C']);
  });

  it('undo or redo with nothing to do changes nothing, the time included', async () => {
    await useUndoStore.getState().undo();
    await useUndoStore.getState().redo();
    expect(useUndoStore.getState().lastPushTime).toBe(0);
  });

  it('waits for the entry before changing the lists', async () => {
    let finish: () => void = () => {};
    const slow: UndoEntry = {
      label: 'slow',
      undo: () => new Promise<void>((resolve) => (finish = resolve)),
      redo: async () => {},
    };
    useUndoStore.getState().push(slow);
    const pending = useUndoStore.getState().undo();
    await Promise.resolve();
    expect(labels(useUndoStore.getState().past)).toEqual(['slow']);
    finish();
    await pending;
    expect(labels(useUndoStore.getState().future)).toEqual(['slow']);
  });

  it.each(['undo', 'redo'] as const)('a failing %s leaves the history and its time exactly as they were', async (action) => {
    const failing: UndoEntry = {
      label: 'F',
      undo: () => Promise.reject('Query returned no rows'),
      redo: () => Promise.reject('Query returned no rows'),
    };
    useUndoStore.getState().push(failing);
    if (action === 'redo') useUndoStore.setState({ past: [], future: [failing] });
    const before = useUndoStore.getState();
    await expect(useUndoStore.getState()[action]()).rejects.toBe('Query returned no rows');
    const after = useUndoStore.getState();
    expect(after.past).toBe(before.past);
    expect(after.future).toBe(before.future);
    expect(after.lastPushTime).toBe(before.lastPushTime);
  });

  it('push records the time', () => {
    vi.useFakeTimers({ toFake: ['Date'] });
    vi.setSystemTime(1_800_000_000_000);
    useUndoStore.getState().push(entry('A'));
    expect(useUndoStore.getState().lastPushTime).toBe(1_800_000_000_000);
  });
});

describe('undo history while an entry runs', () => {
  function slowEntry(label: string) {
    const gate: { open: () => void } = { open: () => {} };
    const run = vi.fn(() => new Promise<void>((resolve) => (gate.open = resolve)));
    return { entry: { label, undo: run, redo: run } as UndoEntry, run, gate };
  }

  it('a second undo while the first waits does not run the same entry twice', async () => {
    useUndoStore.getState().push(entry('A'));
    const { entry: b, run, gate } = slowEntry('B');
    useUndoStore.getState().push(b);
    const first = useUndoStore.getState().undo();
    const second = useUndoStore.getState().undo();
    await second;
    gate.open();
    await first;
    expect(run).toHaveBeenCalledTimes(1);
    expect(labels(useUndoStore.getState().past)).toEqual(['A']);
    expect(labels(useUndoStore.getState().future)).toEqual(['B']);
  });

  it('a push made while an undo runs is kept and the undone entry leaves the history', async () => {
    useUndoStore.getState().push(entry('A'));
    const { entry: b, gate } = slowEntry('B');
    useUndoStore.getState().push(b);
    const pending = useUndoStore.getState().undo();
    useUndoStore.getState().push(entry('C'));
    gate.open();
    await pending;
    expect(labels(useUndoStore.getState().past)).toEqual(['A', 'C']);
    expect(useUndoStore.getState().future).toEqual([]);
  });

  it('a push made while a redo runs is kept after the redone entry', async () => {
    const { entry: b, gate } = slowEntry('B');
    useUndoStore.setState({ past: [entry('A')], future: [b] });
    const pending = useUndoStore.getState().redo();
    useUndoStore.getState().push(entry('C'));
    gate.open();
    await pending;
    expect(labels(useUndoStore.getState().past)).toEqual(['A', 'B', 'C']);
    expect(useUndoStore.getState().future).toEqual([]);
  });

  it('a failed step lets the next one run', async () => {
    const failing: UndoEntry = { label: 'F', undo: () => Promise.reject('boom'), redo: async () => {} };
    useUndoStore.getState().push(entry('A'));
    useUndoStore.getState().push(failing);
    await expect(useUndoStore.getState().undo()).rejects.toBe('boom');
    useUndoStore.setState({ past: [entry('A')] });
    await useUndoStore.getState().undo();
    expect(labels(useUndoStore.getState().future)).toEqual(['A']);
  });
});

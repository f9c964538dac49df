import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { Priority, TimeBlock } from '@/client/types';
import { useDayStore } from '@/day/useDayStore';
import { useUndoStore } from '@/shared/useUndoStore';
import { useViewStore } from '@/shared/useViewStore';
import { installFakeDayCore, localDate, type FakeDayCore } from './fakeDayCore';

const DAY_A = '2026-03-07';
const DAY_B = '2026-03-08';

const store = () => useDayStore.getState();

function deferred<T>() {
  let resolve!: (value: T) => void;
  let reject!: (error: unknown) => void;
  const promise = new Promise<T>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}

async function viewAndLoad(key: string) {
  useViewStore.getState().setViewDate(localDate(key));
  await store().loadDay(key);
}

const block = (over: Partial<TimeBlock> = {}): TimeBlock => ({
  id: 'b1',
  startSlot: 10,
  endSlot: 12,
  title: 'Standup',
  category: 'meeting',
  ...over,
});

let core: FakeDayCore;

beforeEach(() => {
  vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout', 'setInterval', 'clearInterval', 'Date'] });
  vi.setSystemTime(localDate(DAY_A, 10));
  core = installFakeDayCore();
});

afterEach(() => {
  vi.useRealTimers();
});

describe('the 300 ms priority save', () => {
  it('sends nothing for a fresh day until a row changes, then all three rows', async () => {
    await viewAndLoad(DAY_A);
    await vi.advanceTimersByTimeAsync(1000);
    expect(core.callsOf('save_priorities')).toEqual([]);
    const [first] = store().priorities;
    store().updatePriority(first.id, 'text', 'Write report');
    await vi.advanceTimersByTimeAsync(300);
    const saves = core.callsOf('save_priorities');
    expect(saves).toHaveLength(1);
    expect(saves[0].date).toBe(DAY_A);
    expect((saves[0].priorities as Priority[]).map((p) => p.text)).toEqual(['Write report', '', '']);
    expect(useViewStore.getState().datesWithData).toEqual([DAY_A]);
  });

  it('five keystrokes within the pause give one save with the final text', async () => {
    await viewAndLoad(DAY_A);
    const id = store().priorities[0].id;
    for (const text of ['h', 'he', 'hel', 'hell', 'hello']) {
      store().updatePriority(id, 'text', text);
      await vi.advanceTimersByTimeAsync(50);
    }
    expect(core.callsOf('save_priorities')).toEqual([]);
    await vi.advanceTimersByTimeAsync(300);
    const saves = core.callsOf('save_priorities');
    expect(saves).toHaveLength(1);
    expect((saves[0].priorities as Priority[])[0].text).toBe('hello');
  });

  it('adds a fifth row and schedules a save, but never a sixth', async () => {
    core.priorities.set(DAY_A, ['a', 'b', 'c', 'd'].map((text, i) => ({ id: text, text, done: false, sort_order: i })));
    await viewAndLoad(DAY_A);
    store().addPriority();
    expect(store().priorities).toHaveLength(5);
    await vi.advanceTimersByTimeAsync(300);
    expect(core.callsOf('save_priorities')).toHaveLength(1);
    store().addPriority();
    await vi.advanceTimersByTimeAsync(300);
    expect(store().priorities).toHaveLength(5);
    expect(core.callsOf('save_priorities')).toHaveLength(1);
  });

  it('an unknown id changes nothing but still saves; a failed save is logged once', async () => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    await viewAndLoad(DAY_A);
    const before = store().priorities;
    core.invoke.mockImplementationOnce(async () => {
      throw 'disk I/O error';
    });
    store().updatePriority('nope', 'done', true);
    expect(store().priorities).toEqual(before);
    await vi.advanceTimersByTimeAsync(1000);
    expect(core.invoke).toHaveBeenCalledWith('save_priorities', { date: DAY_A, priorities: before }, undefined);
    expect(error).toHaveBeenCalledWith('Failed to save priorities:', 'disk I/O error');
    expect(core.callsOf('save_priorities')).toHaveLength(1);
    expect(useViewStore.getState().datesWithData).toEqual([]);
  });
});

describe('saves stay on the date of their rows', () => {
  it('typing still pending when the view moves is stored under its own day, before the next load', async () => {
    await viewAndLoad(DAY_A);
    store().updatePriority(store().priorities[0].id, 'text', 'for A');
    await vi.advanceTimersByTimeAsync(100);
    await viewAndLoad(DAY_B);
    await vi.advanceTimersByTimeAsync(1000);
    const names = core.invoke.mock.calls.map((c) => c[0]);
    expect(names.indexOf('save_priorities')).toBeLessThan(names.lastIndexOf('get_priorities'));
    expect(core.callsOf('save_priorities').map((s) => s.date)).toEqual([DAY_A]);
    expect(core.priorities.get(DAY_A)?.[0].text).toBe('for A');
    expect(core.priorities.has(DAY_B)).toBe(false);
    expect(store().priorities.map((p) => p.text)).toEqual(['', '', '']);
  });

  it('a view moved without a load does not take the pending rows with it', async () => {
    await viewAndLoad(DAY_A);
    store().updatePriority(store().priorities[0].id, 'text', 'for A');
    useViewStore.getState().setViewDate(localDate(DAY_B));
    await vi.advanceTimersByTimeAsync(300);
    expect(core.callsOf('save_priorities').map((s) => s.date)).toEqual([DAY_A]);
  });

  it('refuses edits while a load is under way and accepts them once it has answered', async () => {
    await viewAndLoad(DAY_A);
    const reply = deferred<Priority[]>();
    core.invoke.mockImplementation(async (name, args) => {
      if (name === 'get_priorities') return reply.promise;
      if (name === 'get_time_blocks') return [];
      if (name === 'save_priorities') return null;
      throw `unexpected ${name} ${JSON.stringify(args)}`;
    });
    useViewStore.getState().setViewDate(localDate(DAY_B));
    const load = store().loadDay(DAY_B);
    const shownRows = store().priorities;
    store().updatePriority(shownRows[0].id, 'text', 'typed into the old rows');
    store().addPriority();
    expect(store().priorities).toBe(shownRows);
    reply.resolve([{ id: 'b-row', text: 'B', done: false, sort_order: 0 }]);
    await load;
    store().updatePriority('b-row', 'done', true);
    await vi.advanceTimersByTimeAsync(300);
    expect(core.callsOf('save_priorities')).toEqual([
      { date: DAY_B, priorities: [{ id: 'b-row', text: 'B', done: true, sort_order: 0 }] },
    ]);
  });

  // A reload of the shown day (after an import) answers with what the core held when it
  // was asked; a row changed meanwhile would be overwritten on screen while its save still
  // reached the core, so the two would disagree.
  it('refuses edits while the shown day itself is reloading, so screen and core agree', async () => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    core.priorities.set(DAY_A, [{ id: 'a', text: 'A', done: false, sort_order: 0 }]);
    await viewAndLoad(DAY_A);
    const reply = deferred<Priority[]>();
    const fake = core.invoke.getMockImplementation()!;
    core.invoke.mockImplementation(async (name, args, options) => {
      if (name === 'get_priorities') return reply.promise;
      return fake(name, args, options);
    });
    const reload = store().loadDay(DAY_A);
    const shownRows = store().priorities;
    store().updatePriority('a', 'text', 'typed during the reload');
    store().addPriority();
    await store().saveTimeBlock({ ...block({ id: '' }), isNew: true });
    expect(store().priorities).toBe(shownRows);
    expect(error).toHaveBeenCalledWith('Failed to save time block:', 'the viewed day has not finished loading');
    reply.resolve([{ id: 'a', text: 'imported', done: false, sort_order: 0 }]);
    await reload;
    await vi.advanceTimersByTimeAsync(1000);
    expect(core.callsOf('save_priorities')).toEqual([]);
    expect(core.callsOf('save_time_block')).toEqual([]);
    expect(store().priorities.map((p) => p.text)).toEqual(['imported']);
  });

  it('the newest load wins even when an older reply arrives last', async () => {
    const slowA = deferred<Priority[]>();
    core.priorities.set(DAY_B, [{ id: 'b', text: 'B', done: false, sort_order: 0 }]);
    const fake = core.invoke.getMockImplementation()!;
    core.invoke.mockImplementation(async (name, args, options) => {
      if (name === 'get_priorities' && (args as { date: string }).date === DAY_A) return slowA.promise;
      return fake(name, args, options);
    });
    useViewStore.getState().setViewDate(localDate(DAY_A));
    const first = store().loadDay(DAY_A);
    useViewStore.getState().setViewDate(localDate(DAY_B));
    await store().loadDay(DAY_B);
    slowA.resolve([{ id: 'a', text: 'A', done: false, sort_order: 0 }]);
    await first;
    expect(store().priorities.map((p) => p.text)).toEqual(['B']);
    expect(store().dayKey).toBe(DAY_B);
  });

  it('after a failed load nothing is written: the rows on screen belong to another day', async () => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    core.priorities.set(DAY_A, [{ id: 'a', text: 'A', done: false, sort_order: 0 }]);
    await viewAndLoad(DAY_A);
    const fake = core.invoke.getMockImplementation()!;
    core.invoke.mockImplementation(async (name, args, options) => {
      if (name === 'get_time_blocks') throw 'database is locked';
      return fake(name, args, options);
    });
    await viewAndLoad(DAY_B);
    expect(error).toHaveBeenCalledWith('Failed to load day:', 'database is locked');
    expect(store().priorities.map((p) => p.text)).toEqual(['A']);
    store().updatePriority('a', 'done', true);
    store().reorderPriorities([]);
    await store().saveTimeBlock({ ...block({ id: '' }), isNew: true });
    await vi.advanceTimersByTimeAsync(1000);
    expect(core.callsOf('save_priorities')).toEqual([]);
    expect(core.callsOf('save_time_block')).toEqual([]);
    expect(store().priorities[0].done).toBe(false);
  });

  it('a new block from an editor left open across midnight is stored under the day it was opened on', async () => {
    core.blocks.set(DAY_B, [block({ id: 'tomorrow' })]);
    await viewAndLoad(DAY_A);
    store().setEditBlock({ ...block({ id: 'late', startSlot: 40, endSlot: 42, title: '' }), isNew: true });
    store().setEditBlock({ ...store().editBlock!, title: 'Night shift' });
    await viewAndLoad(DAY_B);
    expect(store().editBlock?.title).toBe('Night shift');
    await store().saveTimeBlock(store().editBlock!);
    expect(core.blocksOf(DAY_A).map((b) => b.id)).toEqual(['late']);
    expect(core.blocksOf(DAY_B).map((b) => b.id)).toEqual(['tomorrow']);
    expect(store().timeBlocks.map((b) => b.id)).toEqual(['tomorrow']);
    expect(store().editBlock).toBeNull();
    expect(useUndoStore.getState().past.map((e) => e.label)).toEqual(['"Night shift" 생성']);
    expect(useViewStore.getState().datesWithData).toContain(DAY_A);
  });

  it('an existing block edited across a change of day stays on its day and undoes there', async () => {
    core.blocks.set(DAY_A, [block()]);
    await viewAndLoad(DAY_A);
    store().setEditBlock({ ...store().timeBlocks[0] });
    store().setEditBlock({ ...store().editBlock!, title: 'Retro' });
    await viewAndLoad(DAY_B);
    await store().saveTimeBlock(store().editBlock!);
    expect(core.blocksOf(DAY_A)).toEqual([block({ title: 'Retro' })]);
    expect(store().timeBlocks).toEqual([]);
    const [entry] = useUndoStore.getState().past;
    expect(entry.label).toBe('"Retro" 수정');
    await useUndoStore.getState().undo();
    expect(core.blocksOf(DAY_A)).toEqual([block()]);
    expect(store().timeBlocks).toEqual([]);
  });
});

describe('time blocks and their undo entries', () => {
  it('a new block without title or id is sent as "무제" under a fresh id; undo and redo follow it', async () => {
    await viewAndLoad(DAY_A);
    store().setEditBlock({ ...block({ id: '', title: '' }), isNew: true });
    await store().saveTimeBlock(store().editBlock!);
    const [sent] = core.callsOf('save_time_block');
    const saved = sent.block as TimeBlock;
    expect(Object.keys(saved).sort()).toEqual(['category', 'endSlot', 'id', 'startSlot', 'title']);
    expect(saved.title).toBe('무제');
    expect(saved.id).not.toBe('');
    expect(store().timeBlocks).toEqual([saved]);
    expect(store().editBlock).toBeNull();
    expect(useUndoStore.getState().past.map((e) => e.label)).toEqual(['"무제" 생성']);

    await useUndoStore.getState().undo();
    expect(core.blocksOf(DAY_A)).toEqual([]);
    expect(store().timeBlocks).toEqual([]);
    await useUndoStore.getState().redo();
    expect(core.blocksOf(DAY_A)).toEqual([saved]);
    expect(store().timeBlocks).toEqual([saved]);
  });

  it('an edit replaces the block in place and its undo restores slots, title and category on the same date', async () => {
    const others = [block({ id: 'x', title: 'X' }), block(), block({ id: 'y', title: 'Y' })];
    core.blocks.set(DAY_A, others);
    await viewAndLoad(DAY_A);
    const changed = block({ startSlot: 14, endSlot: 18, title: 'Review', category: 'study' });
    await store().saveTimeBlock(changed);
    expect(store().timeBlocks.map((b) => b.title)).toEqual(['X', 'Review', 'Y']);
    expect(useUndoStore.getState().past.map((e) => e.label)).toEqual(['"Review" 수정']);
    await viewAndLoad(DAY_B);
    await useUndoStore.getState().undo();
    expect(core.blocksOf(DAY_A).find((b) => b.id === 'b1')).toEqual(block());
    expect(core.callsOf('save_time_block').map((c) => c.date)).toEqual([DAY_A, DAY_A]);
    expect(store().timeBlocks).toEqual([]);
  });

  it('a delete undone on another day stores the block again under its own date, not in the shown list', async () => {
    core.blocks.set(DAY_A, [block()]);
    core.blocks.set(DAY_B, [block({ id: 'other', title: 'Other' })]);
    await viewAndLoad(DAY_A);
    await store().deleteTimeBlock('b1');
    expect(store().timeBlocks).toEqual([]);
    expect(useUndoStore.getState().past.map((e) => e.label)).toEqual(['"Standup" 삭제됨']);

    await viewAndLoad(DAY_B);
    await useUndoStore.getState().undo();
    expect(core.blocksOf(DAY_A)).toEqual([block()]);
    expect(store().timeBlocks.map((b) => b.id)).toEqual(['other']);

    await useUndoStore.getState().redo();
    expect(core.blocksOf(DAY_A)).toEqual([]);
    expect(store().timeBlocks.map((b) => b.id)).toEqual(['other']);

    await useUndoStore.getState().undo();
    await viewAndLoad(DAY_A);
    expect(store().timeBlocks).toEqual([block()]);
  });

  it('a redo of a create while another day is shown does not draw the block there', async () => {
    await viewAndLoad(DAY_A);
    await store().saveTimeBlock(block());
    await useUndoStore.getState().undo();
    await viewAndLoad(DAY_B);
    await useUndoStore.getState().redo();
    expect(core.blocksOf(DAY_A)).toEqual([block()]);
    expect(store().timeBlocks).toEqual([]);
  });

  it('an undo while the load of its own day is under way reloads that day', async () => {
    core.blocks.set(DAY_A, [block()]);
    await viewAndLoad(DAY_A);
    await store().deleteTimeBlock('b1');
    await viewAndLoad(DAY_B);
    useViewStore.getState().setViewDate(localDate(DAY_A));
    const staleLoad = store().loadDay(DAY_A);
    await useUndoStore.getState().undo();
    await staleLoad;
    await vi.waitFor(() => expect(store().pendingLoad).toBeNull());
    expect(store().timeBlocks).toEqual([block()]);
  });

  it('a refused save leaves the editor open with the input, the list, the history and the marks as they were', async () => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    await viewAndLoad(DAY_A);
    const input = { ...block({ startSlot: 12, endSlot: 12 }), isNew: true };
    store().setEditBlock(input);
    await store().saveTimeBlock(input);
    expect(error).toHaveBeenCalledWith('Failed to save time block:', '시작 시간이 종료 시간보다 앞서야 합니다');
    expect(store().editBlock).toBe(input);
    expect(store().timeBlocks).toEqual([]);
    expect(useUndoStore.getState().past).toEqual([]);
    expect(useViewStore.getState().datesWithData).toEqual([]);
  });

  it('deleting an id that is not in the list pushes no entry; a failed delete changes nothing', async () => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    core.blocks.set(DAY_A, [block()]);
    await viewAndLoad(DAY_A);
    await store().deleteTimeBlock('ghost');
    expect(useUndoStore.getState().past).toEqual([]);
    core.invoke.mockImplementationOnce(async () => {
      throw 'database is locked';
    });
    await store().deleteTimeBlock('b1');
    expect(error).toHaveBeenCalledWith('Failed to delete time block:', 'database is locked');
    expect(store().timeBlocks).toEqual([block()]);
    expect(useUndoStore.getState().past).toEqual([]);
  });
});

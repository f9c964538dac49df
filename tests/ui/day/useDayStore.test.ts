import { describe, expect, it, vi } from 'vitest';
import { priorityCompletionRate } from '@/day/priorityCompletionRate';
import { useDayStore } from '@/day/useDayStore';
import { installInvoke } from '../support/invoke';

describe('day store loading', () => {
  it('starts with three blank rows, no blocks, no editor and not loaded', () => {
    const s = useDayStore.getState();
    expect(s.priorities.map((p) => [p.text, p.done])).toEqual([
      ['', false],
      ['', false],
      ['', false],
    ]);
    expect([s.timeBlocks, s.editBlock, s.loaded]).toEqual([[], null, false]);
  });

  it('a day without rows gets three fresh blank rows and no save', async () => {
    const invoke = installInvoke({ get_priorities: () => [], get_time_blocks: () => [] });
    const before = useDayStore.getState().priorities.map((p) => p.id);
    await useDayStore.getState().loadDay('2026-03-07');
    const rows = useDayStore.getState().priorities;
    expect(rows).toHaveLength(3);
    expect(rows.every((r) => r.text === '' && !r.done && !before.includes(r.id))).toBe(true);
    expect(new Set(rows.map((r) => r.id)).size).toBe(3);
    expect(invoke.mock.calls.map((c) => c[0])).toEqual(['get_priorities', 'get_time_blocks']);
  });

  it('takes the rows and blocks as received and leaves the editor alone', async () => {
    const rows = [{ id: 'p', text: 'a', done: true, sort_order: 0 }];
    const blocks = [{ id: 'b', startSlot: 44, endSlot: 46, title: 'late', category: 'etc' }];
    installInvoke({ get_priorities: () => rows, get_time_blocks: () => blocks });
    const editing = { ...blocks[0], isNew: false };
    useDayStore.setState({ editBlock: editing });
    await useDayStore.getState().loadDay('2026-03-07');
    expect(useDayStore.getState()).toMatchObject({ priorities: rows, timeBlocks: blocks, editBlock: editing, loaded: true });
  });

  it('a failed load is written to the console, keeps the day and still counts as loaded', async () => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    installInvoke({ get_priorities: () => [], get_time_blocks: () => Promise.reject('database is locked') });
    const before = useDayStore.getState().priorities;
    await useDayStore.getState().loadDay('2026-03-07');
    expect(useDayStore.getState().priorities).toBe(before);
    expect(useDayStore.getState().loaded).toBe(true);
    expect(error).toHaveBeenCalledWith('Failed to load day:', 'database is locked');
  });

  it('setEditBlock opens and closes the editor', () => {
    const block = { id: 'x', startSlot: 10, endSlot: 12, title: '', category: 'work', isNew: true };
    useDayStore.getState().setEditBlock(block);
    expect(useDayStore.getState().editBlock).toBe(block);
    useDayStore.getState().setEditBlock(null);
    expect(useDayStore.getState().editBlock).toBeNull();
  });

  it.each([
    [[], 0],
    [[['a', true]], 100],
    [[['a', true], ['b', false]], 50],
    [[['a', true], ['b', false], ['c', false]], 33],
    [[['a', true], ['b', true], ['c', false]], 67],
    [[['a', true], ['', false], ['', true]], 100],
  ] as [[string, boolean][], number][])('priorityCompletionRate of %j is %d', (rows, rate) => {
    expect(priorityCompletionRate(rows.map(([text, done], i) => ({ id: `${i}`, text, done })))).toBe(rate);
  });
});

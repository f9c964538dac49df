import { describe, expect, it, vi } from 'vitest';
import { useItemsStore } from '@/boards/useItemsStore';
import type { KanbanItem } from '@/client/types';
import { useDayStore } from '@/day/useDayStore';
import { toDateKey } from '@/shared/dates';
import { beginQuit, flushHeldSaves, HELD_BUSY_WAIT_MS } from '@/shared/heldSaves';
import { useViewStore } from '@/shared/useViewStore';
import { installInvoke } from '../support/invoke';

// What the shell runs before the program ends: every save still waiting for its pause goes
// out at once, and the promise settles only when the core has answered them.
describe('flushing the waiting saves before the program ends', () => {
  const card = (id: string): KanbanItem => ({
    id, text: id, columnName: 'ready', sortOrder: 0, description: '', attachments: '[]', createdAt: '',
  });

  it('sends the pending priorities and column order at once and settles after their answers', async () => {
    vi.useFakeTimers();
    const answers: Array<() => void> = [];
    const later = () => new Promise<null>((resolve) => answers.push(() => resolve(null)));
    const invoke = installInvoke({
      get_priorities: () => [],
      get_time_blocks: () => [],
      save_priorities: later,
      reorder_kanban_items: later,
    });
    const today = toDateKey(useViewStore.getState().viewDate);
    await useDayStore.getState().loadDay(today);
    const row = useDayStore.getState().priorities[0].id;
    useDayStore.getState().updatePriority(row, 'text', '마감 전에');
    useItemsStore.getState().reorderKanban('ready', [card('b'), card('a')]);

    let settled = false;
    const flush = flushHeldSaves().then(() => {
      settled = true;
    });
    await vi.advanceTimersByTimeAsync(0);
    const sent = invoke.mock.calls.slice(2).map((c) => [c[0], c[1]]).sort((a, b) => String(a[0]).localeCompare(String(b[0])));
    expect(sent).toEqual([
      ['reorder_kanban_items', { column: 'ready', ids: ['b', 'a'] }],
      ['save_priorities', { date: today, priorities: useDayStore.getState().priorities }],
    ]);
    expect((sent[1][1] as { priorities: Array<{ text: string }> }).priorities[0].text).toBe('마감 전에');
    expect(settled).toBe(false);

    answers.forEach((answer) => answer());
    await flush;
    expect(settled).toBe(true);
    await vi.advanceTimersByTimeAsync(1000);
    expect(invoke).toHaveBeenCalledTimes(4);
  });

  it('settles at once when nothing is waiting, and a failed save does not hold it up', async () => {
    const invoke = installInvoke({ reorder_kanban_items: () => Promise.reject('database is locked') });
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    await flushHeldSaves();
    expect(invoke).not.toHaveBeenCalled();

    vi.useFakeTimers();
    useItemsStore.getState().reorderKanban('ready', [card('a')]);
    await flushHeldSaves();
    expect(error).toHaveBeenCalledWith('Failed to reorder kanban:', 'database is locked');
  });
});

// A send that goes again must not hold the core's one command thread (and every read
// queued behind it) for the core's whole wait on another program's lock; the user's own
// first send of a change still waits it out.
describe('how long each send waits for another program\'s lock', () => {
  const card = (id: string): KanbanItem => ({
    id, text: id, columnName: 'ready', sortOrder: 0, description: '', attachments: '[]', createdAt: '',
  });

  it('first sends wait the core\'s time; the retries by themselves and the quit\'s sends of failed kinds wait briefly', async () => {
    vi.useFakeTimers();
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const invoke = installInvoke({
      get_priorities: () => [],
      get_time_blocks: () => [],
      save_priorities: () => Promise.reject('database is locked'),
      reorder_kanban_items: () => null,
    });
    const today = toDateKey(useViewStore.getState().viewDate);
    await useDayStore.getState().loadDay(today);
    const sends = () => invoke.mock.calls.filter((c) => c[0] !== 'get_priorities' && c[0] !== 'get_time_blocks').map((c) => [c[0], c[2]]);

    useDayStore.getState().updatePriority(useDayStore.getState().priorities[0].id, 'text', '잠긴 동안');
    await vi.advanceTimersByTimeAsync(300);
    await vi.advanceTimersByTimeAsync(1000);
    await vi.advanceTimersByTimeAsync(2000);
    useItemsStore.getState().reorderKanban('ready', [card('b'), card('a')]);
    await beginQuit();
    const brief = { busyWaitMs: HELD_BUSY_WAIT_MS };
    expect(sends()).toEqual([
      ['save_priorities', undefined],
      ['save_priorities', brief],
      ['save_priorities', brief],
      // The quit: the order that only waited for its pause in full, the failed kind briefly.
      ['reorder_kanban_items', undefined],
      ['save_priorities', brief],
    ]);
    await vi.advanceTimersByTimeAsync(1000);
    expect(sends().at(-1)).toEqual(['save_priorities', brief]);
    expect(HELD_BUSY_WAIT_MS).toBeLessThanOrEqual(250);
  });
});

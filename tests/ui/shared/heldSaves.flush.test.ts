import { describe, expect, it, vi } from 'vitest';
import { useItemsStore } from '@/boards/useItemsStore';
import type { KanbanItem } from '@/client/types';
import { useDayStore } from '@/day/useDayStore';
import { toDateKey } from '@/shared/dates';
import { flushHeldSaves } from '@/shared/heldSaves';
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

import { act } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { useItemsStore } from '@/boards/useItemsStore';
import type { KanbanItem } from '@/client/types';
import { useDayStore } from '@/day/useDayStore';
import { toDateKey } from '@/shared/dates';
import { invoke } from '@/client/invoke';
import { beginQuit, QUIT_RETRY_MS, quitStage, registerHeldSaves, useHeldSavesStore } from '@/shared/heldSaves';
import { reportError, reportSuccess } from '@/shared/reportError';
import { useViewStore } from '@/shared/useViewStore';
import { installInvoke } from '../support/invoke';

const card = (id: string, columnName: string): KanbanItem => ({
  id, text: id, columnName, sortOrder: 0, description: '', attachments: '[]', createdAt: '',
});

// A change that was sent before the quit and is not answered yet is as unstored as one
// that failed: the quit ends only after its answer, and waits for it when it failed.
describe('a quit while a change is on its way', () => {
  it.each<{ name: string; command: string; answer: 'stored' | 'failed'; then: string; held: string[] }>([
    { name: 'a priority save that fails is waited for and named', command: 'save_priorities', answer: 'failed', then: 'waiting', held: ['TODAY의 우선순위'] },
    { name: 'a priority save that is stored lets the program end', command: 'save_priorities', answer: 'stored', then: 'done', held: [] },
    { name: 'a card move that fails is waited for and named', command: 'move_kanban_item', answer: 'failed', then: 'waiting', held: ['카드 "a" 이동'] },
    { name: 'a card move that is stored lets the program end', command: 'move_kanban_item', answer: 'stored', then: 'done', held: [] },
  ])('$name', async ({ command, answer, then, held }) => {
    vi.useFakeTimers();
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const answers: Array<() => void> = [];
    const later = () =>
      new Promise<null>((resolve, reject) =>
        answers.push(() => (answer === 'stored' ? resolve(null) : reject('database is locked'))),
      );
    installInvoke({ get_priorities: () => [], get_time_blocks: () => [], [command]: later });
    const today = toDateKey(useViewStore.getState().viewDate);
    await useDayStore.getState().loadDay(today);
    useItemsStore.setState({ kanban: { backlog: [], ready: [card('a', 'ready')], inProgress: [], review: [], done: [] } });

    if (command === 'save_priorities') {
      useDayStore.getState().updatePriority(useDayStore.getState().priorities[0].id, 'text', '종료 직전에 쓴 일');
      await act(() => vi.advanceTimersByTimeAsync(300));
    } else {
      void useItemsStore.getState().moveKanban('a', 'ready', 'review');
    }
    expect(answers).toHaveLength(1);

    // Long past every wait the page keeps: the quit still waits for the answer.
    await act(() => beginQuit());
    await act(() => vi.advanceTimersByTimeAsync(60000));
    expect(quitStage()).toBe('sending');

    await act(async () => answers[0]());
    await act(() => vi.advanceTimersByTimeAsync(0));
    expect(quitStage()).toBe(then);
    expect(useHeldSavesStore.getState().held.map((h) => h.name)).toEqual(held.map((h) => h.replace('TODAY', today)));
  });
});

// The wait's last held change is stored while a change sent before the quit is still
// unanswered: that change may yet fail and be held, so the program may not end yet.
describe('a quit whose held change is stored before an earlier change is answered', () => {
  it('ends only after that answer', async () => {
    vi.useFakeTimers();
    vi.spyOn(console, 'error').mockImplementation(() => {});
    let answer: () => void = () => {};
    installInvoke({ save_unanswered: () => new Promise<null>((resolve) => (answer = () => resolve(null))) });
    const kind = 'Kind stored during the wait:';
    const state = { locked: true, held: false };
    const send = () =>
      Promise.resolve().then(() => {
        state.held = state.locked;
        if (state.locked) reportError(kind, 'database is locked');
        else reportSuccess(kind);
      });
    const unregister = registerHeldSaves(kind, send, () => (state.held ? ['날짜 하나의 우선순위'] : []));
    await act(send);
    void invoke('save_unanswered');

    await act(() => beginQuit());
    expect(quitStage()).toBe('waiting');
    state.locked = false;
    await act(() => vi.advanceTimersByTimeAsync(QUIT_RETRY_MS));
    expect(state.held).toBe(false);
    expect(useHeldSavesStore.getState().held).toEqual([]);
    expect(quitStage()).not.toBe('done');

    await act(async () => answer());
    await act(() => vi.advanceTimersByTimeAsync(0));
    expect(quitStage()).toBe('done');
    unregister();
  });
});

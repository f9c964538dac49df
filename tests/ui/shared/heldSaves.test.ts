import { act } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import {
  beginQuit,
  flushHeldSaves,
  quitStage,
  quitWithoutSaving,
  registerHeldSaves,
  sendHeldSave,
  useHeldSavesStore,
} from '@/shared/heldSaves';
import { reportError, reportSuccess, useErrorNoticeStore } from '@/shared/reportError';

// A kind of save as a store keeps it: one thing, held while its last send failed. Each
// send fails while `locked`; the store reports its outcome under the kind, as every store
// does.
function fakeKind(kind: string) {
  const state = { locked: true, held: false, sends: 0, stored: 0 };
  const send = () => {
    state.sends += 1;
    return Promise.resolve().then(() => {
      if (state.locked) {
        state.held = true;
        reportError(kind, 'database is locked');
      } else {
        state.held = false;
        state.stored += 1;
        reportSuccess(kind);
      }
    });
  };
  const unregister = registerHeldSaves(kind, send, () => (state.held ? ['날짜 하나의 우선순위'] : []));
  return { state, send, unregister };
}

const at = (ms: number) => act(() => vi.advanceTimersByTimeAsync(ms));

describe('held saves', () => {
  it.each<{ name: string; sendsAt: number[]; unlockAt?: number; storedBy?: number }>([
    // Sent again by itself, each wait twice the last, never longer than 30 s.
    { name: 'a kind that keeps failing goes again after 1, 2, 4, 8, 16, 30, 30 s', sendsAt: [1000, 3000, 7000, 15000, 31000, 61000, 91000] },
    // Stored by a send of its own, without a click; then nothing more goes.
    { name: 'a kind whose lock goes is stored by the next send by itself', sendsAt: [1000, 3000], unlockAt: 2000, storedBy: 3000 },
  ])('$name', async ({ sendsAt, unlockAt, storedBy }) => {
    vi.useFakeTimers();
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const { state, send, unregister } = fakeKind('Kind backing off:');
    await act(send);
    const seen: number[] = [];
    let now = 0;
    const end = sendsAt[sendsAt.length - 1] + 1;
    while (now < end) {
      const before = state.sends;
      await at(500);
      now += 500;
      if (now === unlockAt) state.locked = false;
      if (state.sends > before) seen.push(now);
    }
    // Waits are measured from each failure, which here comes back at once.
    expect(seen).toEqual(sendsAt);
    if (storedBy !== undefined) {
      expect(state.stored).toBe(1);
      expect(useErrorNoticeStore.getState().notices).toEqual([]);
      await at(120000);
      expect(state.sends).toBe(sendsAt.length + 1);
    }
    unregister();
  });

  it('a store resets the wait: the next failure goes again after 1 s, not after the wait reached before', async () => {
    vi.useFakeTimers();
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const { state, send, unregister } = fakeKind('Kind stored between failures:');
    await act(send);
    await at(1000);
    await at(2000);
    await at(4000);
    expect(state.sends).toBe(4);
    state.locked = false;
    await at(8000);
    expect(state.stored).toBe(1);
    // A new change fails again later: its retries start over at 1 s, 2 s.
    await at(60000);
    state.locked = true;
    await act(send);
    const failedAgain = state.sends;
    await at(999);
    expect(state.sends).toBe(failedAgain);
    await at(1);
    expect(state.sends).toBe(failedAgain + 1);
    await at(2000);
    expect(state.sends).toBe(failedAgain + 2);
    unregister();
  });

  it('a sender that rejects or throws is its kind\'s failure alone: the retry and the quit flush resolve, and every other kind is sent', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const other = fakeKind('Kind after a failing sender:');
    other.state.locked = false;
    const offRejecting = registerHeldSaves('Kind rejecting:', () => Promise.reject(new Error('sender broke')), () => []);
    const offThrowing = registerHeldSaves('Kind throwing:', () => { throw new Error('sender broke'); }, () => []);
    await expect(sendHeldSave('Kind rejecting:')).resolves.toBeUndefined();
    await expect(sendHeldSave('Kind throwing:')).resolves.toBeUndefined();
    await expect(flushHeldSaves()).resolves.toBeUndefined();
    expect(other.state.sends).toBe(1);
    offRejecting();
    offThrowing();
    other.unregister();
  });

  it('at quit, what still fails is sent every second, the page waits, and it is done once stored', async () => {
    vi.useFakeTimers();
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const { state, send, unregister } = fakeKind('Kind at quit:');
    await act(send);
    // Held before the quit: waited for at once, before its send at quit is answered.
    const quitting = beginQuit();
    expect(quitStage()).toBe('waiting');
    await act(() => quitting);
    expect(quitStage()).toBe('waiting');
    expect(useHeldSavesStore.getState().held).toEqual([{ kind: 'Kind at quit:', name: '날짜 하나의 우선순위' }]);
    // The shell names the same should it end without them.
    expect(window.__quelmoraQuitWaitsFor?.()).toEqual(['날짜 하나의 우선순위']);
    expect(useHeldSavesStore.getState().causes['Kind at quit:']).toBe('다른 프로그램이 데이터 파일을 사용하고 있습니다 (database is locked)');
    const sent = state.sends;
    await at(1000);
    await at(1000);
    await at(1000);
    expect(state.sends).toBe(sent + 3);
    state.locked = false;
    await at(1000);
    expect(quitStage()).toBe('done');
    expect(window.__quelmoraQuitWaitsFor?.()).toEqual([]);
    unregister();
  });

  it('at quit with nothing held the page is done at once; quitting without saving drops what is held', async () => {
    vi.useFakeTimers();
    vi.spyOn(console, 'error').mockImplementation(() => {});
    await act(() => beginQuit());
    expect(quitStage()).toBe('done');

    useHeldSavesStore.setState(useHeldSavesStore.getInitialState(), true);
    const { state, send, unregister } = fakeKind('Kind given up:');
    await act(send);
    await act(() => beginQuit());
    expect(quitStage()).toBe('waiting');
    const sent = state.sends;
    act(() => quitWithoutSaving());
    expect(quitStage()).toBe('dropped');
    // A send already on its way that fails again schedules nothing more.
    await act(send);
    await at(60000);
    expect(state.sends).toBe(sent + 1);
    unregister();
  });
});

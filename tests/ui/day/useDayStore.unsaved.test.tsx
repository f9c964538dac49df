import { act, fireEvent, render, screen } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { useDayStore } from '@/day/useDayStore';
import { ErrorNotices } from '@/frame/ErrorNotices';
import { toDateKey } from '@/shared/dates';
import { flushHeldSaves } from '@/shared/heldSaves';
import { useUndoStore } from '@/shared/useUndoStore';
import { useViewStore } from '@/shared/useViewStore';
import { lockCommands, LOCKED_SHOWN } from '../support/lockedCore';
import { installFakeDayCore, localDate } from './fakeDayCore';

const day = () => useDayStore.getState();
const TODAY = toDateKey(new Date());
const OTHER_DAY = '2031-01-01';

const flushAtQuit = () => act(() => flushHeldSaves());

function closeNotice() {
  fireEvent.click(screen.getByRole('button', { name: '닫기' }));
  expect(screen.queryByRole('alert')).toBeNull();
}

async function showDay(key: string) {
  useViewStore.setState({ viewDate: localDate(key) });
  await act(() => day().loadDay(key));
}

// Today shown while another process holds the database: every save of the day fails.
async function lockedDay() {
  vi.useFakeTimers();
  vi.spyOn(console, 'error').mockImplementation(() => {});
  const core = installFakeDayCore();
  const lock = lockCommands(core.invoke, ['save_priorities', 'save_time_block']);
  render(<ErrorNotices />);
  await showDay(TODAY);
  return { core, lock };
}

// A row typed while the database is held: the timed save fails.
async function typedWhileLocked() {
  const { core, lock } = await lockedDay();
  const row = day().priorities[0].id;
  act(() => day().updatePriority(row, 'text', '잠긴 동안 입력'));
  await act(() => vi.advanceTimersByTimeAsync(300));
  expect(screen.getByRole('alert').textContent).toBe(`저장하지 못했습니다: ${LOCKED_SHOWN}${TODAY}의 우선순위다시 시도닫기`);
  expect(core.priorities.get(TODAY)).toBeUndefined();
  return { core, lock };
}

const storedTexts = (core: ReturnType<typeof installFakeDayCore>, key: string) =>
  (core.priorities.get(key) ?? []).map((p) => p.text);

describe('priorities whose save failed', () => {
  it.each([
    {
      way: '"다시 시도" on its notice',
      closeFirst: false,
      send: () => act(() => fireEvent.click(screen.getByRole('button', { name: '다시 시도' }))),
    },
    {
      way: 'the next change of the rows',
      closeFirst: true,
      send: async () => {
        act(() => day().updatePriority(day().priorities[1].id, 'text', '다음 입력'));
        await act(() => vi.advanceTimersByTimeAsync(300));
      },
    },
    { way: 'the flush before the program ends', closeFirst: true, send: flushAtQuit },
    { way: 'themselves, a second after the failure', closeFirst: false, send: () => act(() => vi.advanceTimersByTimeAsync(1000)) },
  ])('are stored by $way once the database is free', async ({ closeFirst, send }) => {
    const { core, lock } = await typedWhileLocked();
    if (closeFirst) closeNotice();
    lock.locked = false;
    await send();
    await act(() => vi.advanceTimersByTimeAsync(0));
    expect(storedTexts(core, TODAY)[0]).toBe('잠긴 동안 입력');
    expect(day().unsavedPriorities).toEqual({});
    expect(screen.queryByRole('alert')).toBeNull();
  });

  it('stay pending through another failed attempt and keep their notice', async () => {
    const { core, lock } = await typedWhileLocked();
    await flushAtQuit();
    expect(screen.getByRole('alert')).toBeTruthy();
    expect(Object.keys(day().unsavedPriorities)).toEqual([TODAY]);
    lock.locked = false;
    await flushAtQuit();
    expect(storedTexts(core, TODAY)[0]).toBe('잠긴 동안 입력');
  });

  it('stay on screen across a change of day and are stored under their own date', async () => {
    const { core, lock } = await typedWhileLocked();
    await showDay(OTHER_DAY);
    expect(day().priorities.map((p) => p.text)).toEqual(['', '', '']);
    await showDay(TODAY);
    expect(day().priorities[0].text).toBe('잠긴 동안 입력');
    // A load does not queue failed saves before its own reads: they would wait out the lock.
    expect(core.callsOf('save_priorities')).toHaveLength(1);

    await showDay(OTHER_DAY);
    lock.locked = false;
    act(() => day().updatePriority(day().priorities[0].id, 'text', '다른 날'));
    await act(() => vi.advanceTimersByTimeAsync(300));
    expect(storedTexts(core, TODAY)[0]).toBe('잠긴 동안 입력');
    expect(storedTexts(core, OTHER_DAY)[0]).toBe('다른 날');
  });

  it('are replaced by the newer rows of the same day, never sent after them', async () => {
    const { core, lock } = await typedWhileLocked();
    lock.locked = false;
    act(() => day().updatePriority(day().priorities[0].id, 'text', '고친 입력'));
    await act(() => vi.advanceTimersByTimeAsync(300));
    await flushAtQuit();
    expect(storedTexts(core, TODAY)[0]).toBe('고친 입력');
    expect(core.callsOf('save_priorities')).toHaveLength(2);
  });
  it('go out as the newer rows when a newer save of their day is still on its way at quit', async () => {
    const { core, lock } = await typedWhileLocked();
    // The database is free again, but its answers are slow to come back.
    lock.locked = false;
    const answerFreely = core.invoke.getMockImplementation()!;
    const held: Array<() => void> = [];
    core.invoke.mockImplementation(async (name, args, options) => {
      if (name === 'save_priorities') await new Promise<void>((resume) => held.push(resume));
      return answerFreely(name, args, options);
    });
    core.invoke.mockClear();
    act(() => day().updatePriority(day().priorities[0].id, 'text', '더 새로운 입력'));
    await act(() => vi.advanceTimersByTimeAsync(300));
    expect(held).toHaveLength(1);
    const quitting = flushHeldSaves();
    await act(() => vi.advanceTimersByTimeAsync(0));
    held.forEach((resume) => resume());
    await act(() => quitting ?? Promise.resolve());
    const sent = core.callsOf('save_priorities').map((a) => (a.priorities as Array<{ text: string }>)[0].text);
    expect(sent.every((text) => text === '더 새로운 입력')).toBe(true);
  });
});

describe('a time block whose save failed', () => {
  const block = { id: 'b-new', startSlot: 10, endSlot: 12, title: '잠긴 블록', category: 'work', isNew: true };

  async function savedWhileLocked() {
    const { core, lock } = await lockedDay();
    act(() => day().setEditBlock(block));
    await act(() => day().saveTimeBlock(block));
    expect(day().editBlock).toEqual(block);
    expect(day().timeBlocks).toEqual([]);
    return { core, lock };
  }

  it('is stored at quit under its date after the editor was closed, then drawn with its entry', async () => {
    const { core, lock } = await savedWhileLocked();
    act(() => day().setEditBlock(null));
    closeNotice();
    lock.locked = false;
    await flushAtQuit();
    expect(core.blocksOf(TODAY).map((b) => b.title)).toEqual(['잠긴 블록']);
    expect(day().timeBlocks.map((b) => b.id)).toEqual(['b-new']);
    expect(useUndoStore.getState().past.map((e) => e.label)).toEqual(['"잠긴 블록" 생성']);
    expect(day().unsavedBlocks).toEqual({});
  });

  it('goes out with the next block saved, and its retry closes the editor only while it shows that block', async () => {
    const { core, lock } = await savedWhileLocked();
    lock.locked = false;
    const other = { id: 'b-2', startSlot: 20, endSlot: 22, title: '다음 블록', category: 'work' };
    await act(() => day().saveTimeBlock(other));
    expect(core.blocksOf(TODAY).map((b) => b.title).sort()).toEqual(['다음 블록', '잠긴 블록']);

    lock.locked = true;
    const edited = { ...block, title: '고치는 중' };
    await act(() => day().saveTimeBlock(edited));
    act(() => day().setEditBlock({ ...edited, title: '더 고치는 중' }));
    lock.locked = false;
    await flushAtQuit();
    expect(core.blocksOf(TODAY).find((b) => b.id === 'b-new')?.title).toBe('고치는 중');
    expect(day().editBlock?.title).toBe('더 고치는 중');
  });

  it('refused before any day has loaded, keeps nothing and offers nothing to send again', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    installFakeDayCore();
    render(<ErrorNotices />);
    await act(() => day().saveTimeBlock(block));
    expect(screen.getByRole('alert').textContent).toBe('저장하지 못했습니다: 데이터를 저장하는 중 문제가 생겼습니다 (the viewed day has not finished loading)닫기');
    expect(day().unsavedBlocks).toEqual({});
  });

  it('is dropped once the block is deleted, so the flush does not bring it back', async () => {
    const { core, lock } = await savedWhileLocked();
    lock.locked = false;
    core.blocks.set(TODAY, [{ id: 'b-new', startSlot: 1, endSlot: 2, title: 'stored', category: 'work' }]);
    await act(() => day().deleteTimeBlock('b-new'));
    await flushAtQuit();
    expect(core.blocksOf(TODAY)).toEqual([]);
    expect(screen.queryByRole('alert')).toBeNull();
  });
});

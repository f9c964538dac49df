import { act, fireEvent, render, screen } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { useItemsStore } from '@/boards/useItemsStore';
import { useDayStore } from '@/day/useDayStore';
import { ErrorNotices } from '@/frame/ErrorNotices';
import { exportBackup } from '@/settings/dataExchange';
import { todayKey } from '@/shared/dates';
import { registerHeldSaves } from '@/shared/heldSaves';
import { reportError, useErrorNoticeStore } from '@/shared/reportError';
import { useViewStore } from '@/shared/useViewStore';
import { installFakeDayCore } from '../day/fakeDayCore';
import { installInvoke, type Handler } from '../support/invoke';

const LOCKED = 'database is locked';
const LOCKED_SHOWN = `다른 프로그램이 데이터 파일을 사용하고 있습니다 (${LOCKED})`;
const block = { id: 'b1', startSlot: 10, endSlot: 12, title: 'Focus', category: 'work' };
const note = { id: 'n1', text: 'n', done: false, description: '', attachments: '[]', createdAt: '' };
const card = { id: 'c1', text: 'c', columnName: 'ready', sortOrder: 0, description: '', attachments: '[]', createdAt: '' };
const boards = { brainDump: [note], kanban: { backlog: [], ready: [card], inProgress: [], review: [], done: [] } };

function todayHeld() {
  useViewStore.setState({ viewDate: new Date() });
  useDayStore.setState({ dayKey: todayKey(), loaded: true, timeBlocks: [block] });
}

const fails = (): Handler => () => Promise.reject(LOCKED);

interface ChangeCase {
  name: string;
  context: string;
  command: string;
  run: () => Promise<unknown>;
  keptToSendAgain?: boolean;
  // What the notice names as held, as the quit's wait would (TODAY: today's date).
  held?: string;
}

// One row per kind of change the page makes: its console line, the command it sends, and
// whether the store keeps the failed change to send again (the notice then offers it and
// names it).
const CHANGES: ChangeCase[] = [
  { name: 'saving a time block', context: 'Failed to save time block:', command: 'save_time_block', run: () => useDayStore.getState().saveTimeBlock(block), keptToSendAgain: true, held: 'TODAY의 시간 블록 "Focus"' },
  { name: 'deleting a time block', context: 'Failed to delete time block:', command: 'delete_time_block', run: () => useDayStore.getState().deleteTimeBlock('b1') },
  {
    name: 'saving the priorities',
    context: 'Failed to save priorities:',
    command: 'save_priorities',
    run: async () => {
      useDayStore.getState().updatePriority(useDayStore.getState().priorities[0].id, 'text', 'x');
      await vi.advanceTimersByTimeAsync(300);
    },
    keptToSendAgain: true,
    held: 'TODAY의 우선순위',
  },
  { name: 'adding a note', context: 'Failed to add brain dump:', command: 'add_brain_dump_item', run: () => useItemsStore.getState().addBrainDump('n', '') },
  { name: 'editing a card', context: 'Failed to update kanban item:', command: 'update_kanban_item', run: () => useItemsStore.getState().updateKanban('c1', 'c', 'd'), keptToSendAgain: true, held: '카드 "c" 수정' },
  { name: 'moving a card', context: 'Failed to move kanban item:', command: 'move_kanban_item', run: () => useItemsStore.getState().moveKanban('c1', 'ready', 'done'), keptToSendAgain: true, held: '카드 "c" 이동' },
  { name: 'trashing a card', context: 'Failed to remove kanban item:', command: 'delete_kanban_item', run: () => useItemsStore.getState().removeKanban('c1', 'ready') },
  { name: 'moving a note to the board', context: 'Failed to move to kanban:', command: 'brain_dump_to_kanban', run: () => useItemsStore.getState().brainDumpToKanban('n1'), keptToSendAgain: true, held: '메모 "n" 칸반으로 이동' },
  { name: 'exporting', context: 'Failed to export:', command: 'export_json', run: () => exportBackup('json', () => {}) },
];

function coreFailing(command: string) {
  installFakeDayCore({
    add_brain_dump_item: () => ({ ...note, id: 'n2' }),
    move_kanban_item: () => null,
    update_kanban_item: () => null,
    delete_kanban_item: () => null,
    brain_dump_to_kanban: () => ({ ...card, id: 'c2' }),
    'plugin:dialog|save': () => '/tmp/backup.json',
    export_json: () => null,
    [command]: fails(),
  });
}

describe('a failed change', () => {
  it.each(CHANGES)('$name writes its console line and shows a notice with the core\'s text until closed', async ({ context, command, run, keptToSendAgain, held }) => {
    vi.useFakeTimers();
    const consoleError = vi.spyOn(console, 'error').mockImplementation(() => {});
    todayHeld();
    useItemsStore.setState(boards);
    coreFailing(command);
    render(<ErrorNotices />);
    await act(run);
    expect(consoleError).toHaveBeenCalledWith(context, LOCKED);
    const notice = screen.getByRole('alert');
    expect(notice.querySelector('.error-notice-text')?.textContent).toBe(`저장하지 못했습니다: ${LOCKED_SHOWN}`);
    expect(notice.textContent).toBe(`저장하지 못했습니다: ${LOCKED_SHOWN}${held?.replace('TODAY', todayKey()) ?? ''}${keptToSendAgain ? '다시 시도' : ''}닫기`);
    fireEvent.click(screen.getByRole('button', { name: '닫기' }));
    expect(screen.queryByRole('alert')).toBeNull();
  });

  it('keeps its notice through other changes and drops it when the same kind succeeds', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    todayHeld();
    let locked = true;
    installFakeDayCore({ save_time_block: () => (locked ? Promise.reject(LOCKED) : null) });
    render(<ErrorNotices />);
    await act(() => useDayStore.getState().saveTimeBlock(block));
    await act(() => useDayStore.getState().deleteTimeBlock('other'));
    expect(screen.getAllByRole('alert').map((n) => n.textContent)).toEqual([`저장하지 못했습니다: ${LOCKED_SHOWN}${todayKey()}의 시간 블록 "Focus"다시 시도닫기`]);
    locked = false;
    await act(() => useDayStore.getState().saveTimeBlock(block));
    expect(screen.queryByRole('alert')).toBeNull();
  });

  it('shows one notice per kind, the newest text for a repeated kind', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    todayHeld();
    let reason = LOCKED;
    installFakeDayCore({ save_time_block: () => Promise.reject(reason), delete_time_block: () => Promise.reject('disk I/O error') });
    render(<ErrorNotices />);
    await act(() => useDayStore.getState().saveTimeBlock(block));
    await act(() => useDayStore.getState().deleteTimeBlock('b1'));
    reason = 'database or disk is full';
    await act(() => useDayStore.getState().saveTimeBlock(block));
    expect(useErrorNoticeStore.getState().notices.map((n) => n.text)).toEqual([
      '저장하지 못했습니다: 데이터 파일을 읽거나 쓰는 중 디스크 오류가 났습니다 (disk I/O error)',
      '저장하지 못했습니다: 디스크에 남은 공간이 없습니다 (database or disk is full)',
    ]);
  });
});

describe('the notices of held changes', () => {
  it('name in each notice every change its kind holds, and only those', () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const offMoves = registerHeldSaves('Kind of moves:', () => {}, () => ['카드 "가" 이동', '카드 "나" 이동']);
    const offRows = registerHeldSaves('Kind of rows:', () => {}, () => ['2026-12-18의 우선순위']);
    render(<ErrorNotices />);
    act(() => {
      reportError('Kind of moves:', LOCKED);
      reportError('Kind of rows:', LOCKED);
    });
    const named = screen.getAllByRole('alert').map((n) => [...n.querySelectorAll('li')].map((li) => li.textContent));
    expect(named).toEqual([['카드 "가" 이동', '카드 "나" 이동'], ['2026-12-18의 우선순위']]);
    offMoves();
    offRows();
  });
});

describe('a failed load', () => {
  it.each([
    ['the day', 'Failed to load day:', () => useDayStore.getState().loadDay('2026-03-07')],
    ['the boards', 'Failed to load persistent data:', () => useItemsStore.getState().loadPersistentData()],
  ])('of %s writes its console line and puts up no notice', async (_, context, load) => {
    const consoleError = vi.spyOn(console, 'error').mockImplementation(() => {});
    installInvoke({});
    render(<ErrorNotices />);
    await act(load);
    expect(consoleError).toHaveBeenCalledWith(context, expect.stringMatching(/^unknown command /));
    expect(screen.queryByRole('alert')).toBeNull();
  });
});

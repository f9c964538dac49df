import { act, fireEvent, render, screen, within } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { useItemsStore } from '@/boards/useItemsStore';
import { openNewTimeBlock } from '@/day/newBlockAction';
import { useDayStore } from '@/day/useDayStore';
import { App } from '@/frame/App';
import { todayKey } from '@/shared/dates';
import { failureCause } from '@/shared/failureCause';
import { emptyBoards, emptyDay, installInvoke, type Handler, type InvokeMock } from '../support/invoke';

const MALFORMED = 'database disk image is malformed';
const MALFORMED_SHOWN = `데이터 파일이 손상되었습니다 (${MALFORMED})`;
const DAY_FAILED = '이 날의 데이터를 불러오지 못했습니다';
const BOARDS_FAILED = '보드를 불러오지 못했습니다';

const card = { id: 'c1', text: '저장된 카드', columnName: 'ready', sortOrder: 0, description: '', attachments: '[]', createdAt: '' };
const note = { id: 'n1', text: '저장된 메모', done: false, description: '', attachments: '[]', createdAt: '' };
const storedDay: Record<string, Handler> = {
  get_priorities: () => [{ id: 'p1', text: '저장된 우선순위', done: false }],
  get_time_blocks: () => [{ id: 'b1', startSlot: 10, endSlot: 12, title: '저장된 블록', category: 'work' }],
};
const storedBoards: Record<string, Handler> = {
  get_brain_dump_items: () => [note],
  get_kanban_items: () => ({ backlog: [], ready: [card], inProgress: [], review: [], done: [] }),
};

// The core answers from `table`, which a test may change while the page runs.
function startup(table: Record<string, Handler>): InvokeMock {
  return installInvoke(
    new Proxy(
      {},
      {
        get: (_target, name: string) => table[name],
      },
    ),
  );
}

const failing = (): Handler => () => Promise.reject(MALFORMED);

function core(overrides: Record<string, Handler> = {}): Record<string, Handler> {
  return {
    ...emptyDay(),
    ...emptyBoards(),
    ...storedDay,
    ...storedBoards,
    get_dates_with_data: () => [],
    get_incomplete_priorities: () => [],
    ...overrides,
  };
}

const prioritiesCard = () => screen.getByText('Top priorities').nextElementSibling as HTMLElement;
const timeBox = () => document.querySelector('.time-box') as HTMLElement;
const brainDumpCard = () => document.querySelector('[data-brain-dump-drop]')?.parentElement ?? screen.getByText('Brain dump').parentElement!;
const kanbanPanel = () => screen.getByText('Kanban').parentElement as HTMLElement;

function expectFailureIn(panel: HTMLElement, title: string) {
  const failure = within(panel).getByRole('alert');
  expect(within(failure).getByText(title)).toBeTruthy();
  expect(within(failure).getByText(MALFORMED_SHOWN)).toBeTruthy();
  expect(within(failure).getByRole('button', { name: '다시 시도' })).toBeTruthy();
}

async function start(table: Record<string, Handler>) {
  vi.spyOn(console, 'error').mockImplementation(() => {});
  const invoke = startup(table);
  render(<App />);
  await act(async () => {});
  return invoke;
}

describe('a load that fails at start-up', () => {
  it('shows the day\'s failure with its cause in place of the priority rows and the time grid, and nothing to type in', async () => {
    await start(core({ get_priorities: failing() }));
    expectFailureIn(prioritiesCard(), DAY_FAILED);
    expectFailureIn(timeBox(), DAY_FAILED);
    expect(screen.queryByPlaceholderText('우선순위 1')).toBeNull();
    expect(document.querySelectorAll('textarea')).toHaveLength(0);
    expect(document.querySelector('[data-slot]')).toBeNull();
    expect(within(prioritiesCard()).queryByText('추가')).toBeNull();
    // The boards loaded and are there as usual.
    expect(screen.getByText('저장된 카드')).toBeTruthy();
    expect(screen.getByText('저장된 메모')).toBeTruthy();
  });

  it('shows the boards\' failure with its cause in place of the notes, the columns and the backlog', async () => {
    await start(core({ get_kanban_items: failing() }));
    expectFailureIn(brainDumpCard(), BOARDS_FAILED);
    expectFailureIn(kanbanPanel(), BOARDS_FAILED);
    expectFailureIn(document.querySelector('.backlog-sidebar') as HTMLElement, BOARDS_FAILED);
    expect(document.querySelector('.kanban-col')).toBeNull();
    expect(screen.queryByText('저장된 메모')).toBeNull();
    expect(within(brainDumpCard()).queryByText('추가')).toBeNull();
    expect(screen.queryByText('+ 추가')).toBeNull();
    // The day loaded and can be typed in.
    expect((screen.getByPlaceholderText('우선순위 1') as HTMLTextAreaElement).value).toBe('저장된 우선순위');
  });

  it('loads the day again on "다시 시도" and then shows its rows and blocks', async () => {
    const table = core({ get_priorities: failing() });
    const invoke = await start(table);
    table.get_priorities = storedDay.get_priorities;
    const before = invoke.mock.calls.length;
    await act(async () => fireEvent.click(within(prioritiesCard()).getByRole('button', { name: '다시 시도' })));
    expect(invoke.mock.calls.slice(before).map((c) => [c[0], c[1]])).toEqual([
      ['get_priorities', { date: todayKey() }],
      ['get_time_blocks', { date: todayKey() }],
    ]);
    expect(screen.queryByRole('alert')).toBeNull();
    expect((screen.getByPlaceholderText('우선순위 1') as HTMLTextAreaElement).value).toBe('저장된 우선순위');
    expect(screen.getByText('저장된 블록')).toBeTruthy();
    expect(document.querySelectorAll('[data-slot]')).toHaveLength(46);
  });

  it('offers yesterday\'s unfinished rows only once the day has loaded, and carries them into it', async () => {
    const table = core({ get_priorities: failing(), get_incomplete_priorities: () => [{ id: 'y1', text: '어제 남은 일', done: false }] });
    await start(table);
    expect(screen.queryByText('어제 미완료 항목')).toBeNull();
    table.get_priorities = storedDay.get_priorities;
    await act(async () => fireEvent.click(within(prioritiesCard()).getByRole('button', { name: '다시 시도' })));
    await act(async () => fireEvent.click(screen.getByRole('button', { name: '1개 가져오기' })));
    expect(useDayStore.getState().priorities.map((p) => p.text)).toEqual(['저장된 우선순위', '어제 남은 일', '']);
  });

  it('loads the boards again on "다시 시도", and keeps showing the failure while they still fail', async () => {
    const table = core({ get_brain_dump_items: failing() });
    await start(table);
    await act(async () => fireEvent.click(within(kanbanPanel()).getByRole('button', { name: '다시 시도' })));
    expectFailureIn(kanbanPanel(), BOARDS_FAILED);
    table.get_brain_dump_items = storedBoards.get_brain_dump_items;
    await act(async () => fireEvent.click(within(kanbanPanel()).getByRole('button', { name: '다시 시도' })));
    expect(screen.queryByRole('alert')).toBeNull();
    expect(screen.getByText('저장된 카드')).toBeTruthy();
    expect(screen.getByText('저장된 메모')).toBeTruthy();
  });
});

describe('the stores while their last load failed', () => {
  it('changes no priority row, saves none and opens no new block until the day loads', async () => {
    vi.useFakeTimers();
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const table = core();
    const invoke = startup(table);
    await useDayStore.getState().loadDay(todayKey());
    // A later load of the same day fails: the rows of the earlier one are not the day's
    // rows any more as far as the page can tell.
    table.get_priorities = failing();
    await useDayStore.getState().loadDay(todayKey());
    const rows = useDayStore.getState().priorities;
    const store = useDayStore.getState();
    store.updatePriority(rows[0].id, 'text', '덮어쓰기');
    store.addPriority();
    store.removePriority(rows[0].id);
    store.reorderPriorities([]);
    openNewTimeBlock();
    await vi.advanceTimersByTimeAsync(1000);
    expect(useDayStore.getState().priorities).toBe(rows);
    expect(useDayStore.getState().editBlock).toBeNull();
    expect(invoke.mock.calls.map((c) => c[0])).not.toContain('save_priorities');
    expect(useDayStore.getState().loadFailure).toBe(MALFORMED_SHOWN);

    table.get_priorities = storedDay.get_priorities;
    await useDayStore.getState().loadDay(todayKey());
    expect(useDayStore.getState().loadFailure).toBeNull();
    useDayStore.getState().updatePriority('p1', 'text', '고친 뒤');
    await vi.advanceTimersByTimeAsync(300);
    expect(invoke.mock.calls.filter((c) => c[0] === 'save_priorities')).toHaveLength(1);
  });

  it('adds no note or card while the boards failed to load, and answers why', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const invoke = startup(core({ get_kanban_items: failing(), add_brain_dump_item: () => note, add_kanban_item: () => card }));
    await useItemsStore.getState().loadPersistentData();
    const answers = [
      await useItemsStore.getState().addBrainDump('새 메모', ''),
      await useItemsStore.getState().addKanban('새 카드', 'ready', ''),
    ];
    expect(invoke.mock.calls.map((c) => c[0])).toEqual(['get_brain_dump_items', 'get_kanban_items']);
    expect(answers).toEqual([`저장하지 못했습니다: ${MALFORMED_SHOWN}`, `저장하지 못했습니다: ${MALFORMED_SHOWN}`]);
    expect(useItemsStore.getState()).toMatchObject({ loaded: true, loadFailure: MALFORMED_SHOWN });
  });
});

describe('the cause of a failed load', () => {
  it.each([
    [MALFORMED, MALFORMED_SHOWN],
    ['file is not a database', '데이터 파일이 손상되었습니다 (file is not a database)'],
    ['database is locked', '다른 프로그램이 데이터 파일을 사용하고 있습니다 (database is locked)'],
    ['no such table: kanban', '데이터를 불러오는 중 문제가 생겼습니다 (no such table: kanban)'],
  ])('%s', (text, shown) => {
    expect(failureCause(text, 'load')).toBe(shown);
  });

  it('still speaks of saving for a failed save', () => {
    expect(failureCause('no such table: kanban')).toBe('데이터를 저장하는 중 문제가 생겼습니다 (no such table: kanban)');
  });
});

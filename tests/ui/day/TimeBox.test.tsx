import { act, fireEvent, render, screen } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import type { TimeBlock } from '@/client/types';
import { TimeBox } from '@/day/TimeBox';
import { useDayStore } from '@/day/useDayStore';
import { toDateKey } from '@/shared/dates';
import { useContextMenuStore } from '@/shared/useContextMenuStore';
import { useSettingsStore } from '@/shared/useSettingsStore';
import { useUndoStore } from '@/shared/useUndoStore';
import { useViewStore } from '@/shared/useViewStore';
import { installFakeDayCore, type FakeDayCore } from './fakeDayCore';

// jsdom lays nothing out: the rows' top edge is 0, so slot k sits at k × 28 px.
const yOf = (slot: number) => slot * 28 + 5;

const row = (container: HTMLElement, slot: number) => container.querySelector(`[data-slot="${slot}"]`) as HTMLElement;
const blockEl = (container: HTMLElement, id: string) => container.querySelector(`[data-block-id="${id}"]`) as HTMLElement;

function sweep(container: HTMLElement, from: number, to: number) {
  fireEvent.pointerDown(row(container, from), { button: 0, clientY: yOf(from) });
  fireEvent.pointerMove(window, { clientY: yOf(to) });
  fireEvent.pointerUp(window, { clientY: yOf(to) });
}

const block = (over: Partial<TimeBlock> = {}): TimeBlock => ({
  id: 'b1',
  startSlot: 10,
  endSlot: 12,
  title: 'Standup',
  category: 'meeting',
  ...over,
});

const useUndoLabels = () => useUndoStore.getState().past.map((e) => e.label);

let core: FakeDayCore;

function showDay(blocks: TimeBlock[], viewDate = new Date()) {
  useViewStore.setState({ viewDate });
  useDayStore.setState({ dayKey: toDateKey(viewDate), timeBlocks: blocks, loaded: true });
  return render(<TimeBox />);
}

beforeEach(() => {
  core = installFakeDayCore();
});

describe('the grid', () => {
  it('draws 46 rows labelled on the hour from 04:00 to 02:00, without 03:00', () => {
    const { container } = showDay([]);
    const rows = container.querySelectorAll('.time-slot');
    expect(rows).toHaveLength(46);
    const labels = [...rows].map((r) => r.textContent);
    expect(labels.filter((l) => l !== '')).toEqual([
      '04:00', '05:00', '06:00', '07:00', '08:00', '09:00', '10:00', '11:00', '12:00', '13:00', '14:00', '15:00',
      '16:00', '17:00', '18:00', '19:00', '20:00', '21:00', '22:00', '23:00', '00:00', '01:00', '02:00',
    ]);
    expect(labels[1]).toBe('');
    expect(rows[0].classList.contains('hour-start')).toBe(true);
    expect(rows[1].classList.contains('hour-start')).toBe(false);
    expect(screen.getByText('드래그로 생성 · 더블클릭으로 추가 · 하단 드래그로 리사이즈')).toBeTruthy();
  });
});

describe('creating blocks', () => {
  it.each([
    [10, 13],
    [13, 10],
  ])('a sweep from row %d to row %d opens the editor on 09:00–11:00 in the default category', (from, to) => {
    useSettingsStore.setState({ defaultCategory: 'study' });
    const { container } = showDay([]);
    sweep(container, from, to);
    expect(useDayStore.getState().editBlock).toMatchObject({
      startSlot: 10,
      endSlot: 14,
      title: '',
      category: 'study',
      isNew: true,
    });
    expect(screen.getByText('새 타임블록')).toBeTruthy();
  });

  it('shows the swept range while dragging and removes its listeners at the release', () => {
    const remove = vi.spyOn(window, 'removeEventListener');
    const { container } = showDay([]);
    fireEvent.pointerDown(row(container, 10), { button: 0, clientY: yOf(10) });
    expect(container.querySelector('[data-drag-range]')).toBeNull();
    fireEvent.pointerMove(window, { clientY: yOf(12) });
    const range = container.querySelector('[data-drag-range]') as HTMLElement;
    expect([range.style.top, range.style.height]).toEqual(['280px', '84px']);
    fireEvent.pointerUp(window, { clientY: yOf(12) });
    expect(container.querySelector('[data-drag-range]')).toBeNull();
    expect(remove.mock.calls.map((c) => c[0])).toEqual(expect.arrayContaining(['pointermove', 'pointerup', 'pointercancel']));
  });

  it('captures the pointer on the pressed row, so the sweep follows it outside the card', () => {
    const { container } = showDay([]);
    const capture = vi.spyOn(row(container, 10), 'setPointerCapture');
    fireEvent.pointerDown(row(container, 10), { button: 0, pointerId: 7, clientY: yOf(10) });
    expect(capture).toHaveBeenCalledWith(7);
  });

  it('a cancelled sweep opens nothing and a cancelled resize saves nothing', () => {
    const { container } = showDay([block()]);
    fireEvent.pointerDown(row(container, 2), { button: 0, clientY: yOf(2) });
    fireEvent.pointerMove(window, { clientY: yOf(4) });
    fireEvent.pointerCancel(window);
    expect(container.querySelector('[data-drag-range]')).toBeNull();
    fireEvent.pointerUp(window, { clientY: yOf(4) });
    expect(useDayStore.getState().editBlock).toBeNull();

    const handle = blockEl(container, 'b1').querySelector('[data-resize-handle]') as HTMLElement;
    fireEvent.pointerDown(handle, { button: 0, clientY: yOf(11) });
    fireEvent.pointerMove(window, { clientY: yOf(15) });
    expect(blockEl(container, 'b1').style.height).toBe('166px');
    fireEvent.pointerCancel(window);
    fireEvent.pointerUp(window, { clientY: yOf(15) });
    expect(blockEl(container, 'b1').style.height).toBe('54px');
    expect(core.callsOf('save_time_block')).toEqual([]);
  });

  it('a press without movement creates nothing; a double-click opens two slots, one at the last row', () => {
    const { container } = showDay([]);
    fireEvent.pointerDown(row(container, 10), { button: 0, clientY: yOf(10) });
    fireEvent.pointerUp(window, { clientY: yOf(10) });
    expect(useDayStore.getState().editBlock).toBeNull();
    fireEvent.doubleClick(row(container, 10));
    expect(useDayStore.getState().editBlock).toMatchObject({ startSlot: 10, endSlot: 12, isNew: true });
    act(() => useDayStore.getState().setEditBlock(null));
    fireEvent.doubleClick(row(container, 45));
    expect(useDayStore.getState().editBlock).toMatchObject({ startSlot: 45, endSlot: 46 });
  });
});

describe('blocks', () => {
  it('sizes one-slot blocks without times and longer ones with them', () => {
    const { container } = showDay([block({ id: 'one', endSlot: 11 }), block({ id: 'two', startSlot: 20, endSlot: 22 })]);
    const one = blockEl(container, 'one');
    const two = blockEl(container, 'two');
    expect([one.style.top, one.style.height]).toEqual(['281px', '26px']);
    expect(one.textContent).toBe('Standup');
    expect([two.style.top, two.style.height]).toEqual(['561px', '54px']);
    expect(two.textContent).toContain('14:00 – 15:00');
  });

  it.each([
    ['light', 'meeting', '#F0997B33'],
    ['dark', 'meeting', '#F0997B55'],
    ['light', 'gardening', '#85B7EB33'],
  ])('in the %s theme a %s block is tinted %s', (theme, category, background) => {
    localStorage.setItem('quelmora-theme', theme);
    const { container } = showDay([block({ category })]);
    const probe = document.createElement('div');
    probe.style.background = background;
    expect(blockEl(container, 'b1').style.background).toBe(probe.style.background);
  });

  it('leaves the block\'s shadow to the stylesheet, so hovering can lift it', () => {
    const { container } = showDay([block()]);
    expect(blockEl(container, 'b1').style.boxShadow).toBe('');
  });

  it('a click opens the editor on a copy of the block', () => {
    const original = block();
    const { container } = showDay([original]);
    fireEvent.click(blockEl(container, 'b1'));
    const editing = useDayStore.getState().editBlock;
    expect(editing).toEqual(original);
    expect(editing).not.toBe(original);
    expect(screen.getByText('타임블록 수정')).toBeTruthy();
  });

  it('offers 복제, 수정 and 삭제 from the context menu; 복제 stores a copy at the same slots', async () => {
    const { container } = showDay([block()]);
    fireEvent.contextMenu(blockEl(container, 'b1'), { clientX: 100, clientY: 200 });
    const menu = useContextMenuStore.getState();
    expect(menu.visible).toBe(true);
    expect(menu.items.map((i) => [i.label, Boolean(i.danger)])).toEqual([
      ['복제', false],
      ['수정', false],
      ['삭제', true],
    ]);
    await act(async () => menu.items[0].onClick());
    const [saved] = core.callsOf('save_time_block');
    expect(saved.block).toMatchObject({ startSlot: 10, endSlot: 12, title: 'Standup', category: 'meeting' });
    expect((saved.block as TimeBlock).id).not.toBe('b1');
    expect(useDayStore.getState().timeBlocks).toHaveLength(2);
  });
});

describe('resizing the lower edge', () => {
  const drag = (container: HTMLElement, toSlot: number) => {
    const handle = blockEl(container, 'b1').querySelector('[data-resize-handle]') as HTMLElement;
    fireEvent.pointerDown(handle, { button: 0, clientY: yOf(11) });
    fireEvent.pointerMove(window, { clientY: yOf(toSlot) });
    return () => fireEvent.pointerUp(window, { clientY: yOf(toSlot) });
  };

  it('clamps below the last row to 03:00 and saves the new end', async () => {
    const { container } = showDay([block({ endSlot: 14 })]);
    const release = drag(container, 60);
    expect(blockEl(container, 'b1').textContent).toContain('09:00 – 03:00');
    await act(async () => release());
    expect(core.callsOf('save_time_block')).toEqual([{ date: toDateKey(new Date()), block: block({ endSlot: 46 }) }]);
    expect(useUndoLabels()).toEqual(['"Standup" 수정']);
  });

  it('keeps at least one slot when dragged above its start', async () => {
    const { container } = showDay([block({ endSlot: 14 })]);
    const release = drag(container, 2);
    expect(blockEl(container, 'b1').style.height).toBe('26px');
    await act(async () => release());
    expect((core.callsOf('save_time_block')[0].block as TimeBlock).endSlot).toBe(11);
  });

  it('the click that follows a release over the block does not open the editor; a later click does', async () => {
    const { container } = showDay([block()]);
    const release = drag(container, 12);
    act(() => release());
    fireEvent.click(blockEl(container, 'b1'));
    expect(useDayStore.getState().editBlock).toBeNull();
    await act(async () => {});
    expect(core.callsOf('save_time_block')).toHaveLength(1);
    await act(() => new Promise((resolve) => setTimeout(resolve, 0)));
    fireEvent.click(blockEl(container, 'b1'));
    expect(useDayStore.getState().editBlock).toMatchObject({ id: 'b1', endSlot: 13 });
  });

  it('saves nothing when released at the end it had', async () => {
    const { container } = showDay([block()]);
    const release = drag(container, 11);
    await act(async () => release());
    expect(core.callsOf('save_time_block')).toEqual([]);
    expect(useDayStore.getState().editBlock).toBeNull();
  });
});

describe('a read-only day', () => {
  it('has no hint, handles, current-time line, context menu or creation', () => {
    const yesterday = new Date();
    yesterday.setDate(yesterday.getDate() - 1);
    const { container } = showDay([block()], yesterday);
    expect(screen.queryByText(/드래그로 생성/)).toBeNull();
    expect(container.querySelector('[data-resize-handle]')).toBeNull();
    expect(container.querySelector('[data-now-line]')).toBeNull();
    const event = fireEvent.contextMenu(blockEl(container, 'b1'));
    expect(event).toBe(true);
    expect(useContextMenuStore.getState().visible).toBe(false);
    sweep(container, 10, 13);
    fireEvent.doubleClick(row(container, 10));
    fireEvent.click(blockEl(container, 'b1'));
    expect(useDayStore.getState().editBlock).toBeNull();
  });
});

describe('the current time', () => {
  it('draws the red line at 14:10 and scrolls to 100 px above the hour', () => {
    vi.useFakeTimers({ toFake: ['Date', 'setInterval', 'clearInterval'] });
    vi.setSystemTime(new Date(2026, 2, 7, 14, 10));
    const { container } = showDay([], new Date());
    const line = container.querySelector('[data-now-line]') as HTMLElement;
    expect(parseFloat(line.style.top)).toBeCloseTo(569.33, 1);
    expect((container.querySelector('[data-time-box]') as HTMLElement).scrollTop).toBe(460);
  });

  it('has no line during the hour 3, and moves the line every 15 s', () => {
    vi.useFakeTimers({ toFake: ['Date', 'setInterval', 'clearInterval'] });
    vi.setSystemTime(new Date(2026, 3, 8, 3, 20));
    const { container } = showDay([], new Date());
    expect(container.querySelector('[data-now-line]')).toBeNull();
    vi.setSystemTime(new Date(2026, 3, 8, 3, 59, 59));
    act(() => vi.advanceTimersByTime(15_000));
    const line = container.querySelector('[data-now-line]') as HTMLElement;
    expect(parseFloat(line.style.top)).toBeCloseTo((14 / 60 / 30) * 28, 1);
  });
});

import { act, fireEvent, render, screen } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import type { Priority } from '@/client/types';
import { confirmCarryOver } from '@/day/carryOver';
import { CarryOverDialog } from '@/day/CarryOverDialog';
import { PrioritiesPanel } from '@/day/PrioritiesPanel';
import { moveRow } from '@/day/priorityOrder';
import { useDayStore } from '@/day/useDayStore';
import { todayKey } from '@/shared/dates';
import { useSettingsStore } from '@/shared/useSettingsStore';
import { useViewStore } from '@/shared/useViewStore';
import { FakeResizeObserver } from '../support/fakeResizeObserver';
import { installFakeDayCore, type FakeDayCore } from './fakeDayCore';

const row = (id: string, text: string, done = false): Priority => ({ id, text, done });

let core: FakeDayCore;

function showRows(rows: Priority[], viewDate = new Date()) {
  useViewStore.setState({ viewDate });
  useDayStore.setState({ dayKey: todayKey(), priorities: rows, loaded: true });
  return render(<PrioritiesPanel />);
}

const card = (container: HTMLElement) => container.querySelector('.section-card') as HTMLElement;
const boxes = () => screen.getAllByRole('checkbox');

beforeEach(() => {
  core = installFakeDayCore();
});

describe('the priorities panel on today', () => {
  it('edits, ticks, removes and adds rows through the store', () => {
    const { container } = showRows([row('a', 'Plan'), row('b', '')]);
    expect(screen.getByText('Top priorities')).toBeTruthy();
    fireEvent.change(screen.getByPlaceholderText('우선순위 2'), { target: { value: 'Ship' } });
    fireEvent.click(boxes()[0]);
    expect(useDayStore.getState().priorities).toEqual([row('a', 'Plan', true), row('b', 'Ship')]);
    fireEvent.click(screen.getAllByLabelText('삭제')[0]);
    expect(useDayStore.getState().priorities.map((p) => p.id)).toEqual(['b']);
    fireEvent.click(screen.getByText('추가'));
    expect(useDayStore.getState().priorities).toHaveLength(2);
    expect(container.querySelectorAll('.priority-row')).toHaveLength(2);
  });

  it('has no add button at five rows, and gets it back after a removal', () => {
    showRows(['1', '2', '3', '4', '5'].map((t) => row(t, t)));
    expect(screen.queryByText('추가')).toBeNull();
    fireEvent.click(screen.getAllByLabelText('삭제')[4]);
    expect(screen.getByText('추가')).toBeTruthy();
  });

  it('shows the hint once every row is removed', () => {
    showRows([row('a', 'x')]);
    fireEvent.click(screen.getByLabelText('삭제'));
    expect(screen.getByText('우선순위를 추가하세요')).toBeTruthy();
  });

  it('lets only rows with text be dragged', () => {
    const { container } = showRows([row('a', 'x'), row('b', '')]);
    const handles = container.querySelectorAll('[data-drag-handle]');
    expect(handles[0].getAttribute('aria-disabled')).toBe('false');
    expect(handles[1].getAttribute('aria-disabled')).toBe('true');
    expect((handles[0] as HTMLElement).style.cursor).toBe('grab');
    expect((handles[1] as HTMLElement).style.cursor).toBe('default');
  });
});

describe('the priorities panel for the keyboard and screen readers', () => {
  it('names each check box after its row\'s text, or its number while the row is blank', () => {
    showRows([row('a', '보고서 쓰기'), row('b', ''), row('c', '운동', true)]);
    expect(boxes().map((box) => box.getAttribute('aria-label'))).toEqual(['보고서 쓰기 완료', '우선순위 2 완료', '운동 완료']);
    expect(screen.getByRole('checkbox', { name: '우선순위 2 완료' })).toBe(boxes()[1]);
    fireEvent.change(screen.getByPlaceholderText('우선순위 2'), { target: { value: '장보기' } });
    expect(boxes()[1].getAttribute('aria-label')).toBe('장보기 완료');
  });

  it('puts the focus in the row that "추가" adds', () => {
    const { container } = showRows([row('a', 'x'), row('b', '')]);
    const add = screen.getByText('추가');
    add.focus();
    fireEvent.click(add);
    const areas = container.querySelectorAll('.priority-row textarea');
    expect(areas).toHaveLength(3);
    expect(document.activeElement).toBe(areas[2]);
    expect((document.activeElement as HTMLTextAreaElement).placeholder).toBe('우선순위 3');
  });
});

describe('moving a dropped row', () => {
  const rows = [...['a', 'b', 'c', 'd'].map((t) => row(t, t)), row('e', '')];
  it.each([
    ['a', 'c', 'bcade'],
    ['d', 'b', 'adbce'],
    ['a', 'e', null],
    ['b', 'b', null],
    ['b', null, null],
    ['b', 'gone', null],
  ])('%s dropped on %s gives %s', (active, over, order) => {
    const moved = moveRow(rows, active, over);
    expect(moved === null ? null : moved.map((r) => r.id).join('')).toBe(order);
  });
});

describe('the celebration', () => {
  it('plays when the last open row with text is ticked, for 500 ms, and again after an untick', () => {
    vi.useFakeTimers();
    const { container } = showRows([row('a', 'done', true), row('b', 'open'), row('c', '')]);
    expect(card(container).classList.contains('completion-celebrate')).toBe(false);
    fireEvent.click(boxes()[1]);
    expect(card(container).classList.contains('completion-celebrate')).toBe(true);
    act(() => vi.advanceTimersByTime(500));
    expect(card(container).classList.contains('completion-celebrate')).toBe(false);
    fireEvent.click(boxes()[1]);
    fireEvent.click(boxes()[1]);
    expect(card(container).classList.contains('completion-celebrate')).toBe(true);
  });

  it('never plays for blank rows, whatever their marks', () => {
    const { container } = showRows([row('a', '', true), row('b', '', true)]);
    fireEvent.click(boxes()[0]);
    fireEvent.click(boxes()[0]);
    expect(card(container).classList.contains('completion-celebrate')).toBe(false);
  });

  it('plays once when a day that is already complete is drawn', () => {
    const { container } = showRows([row('a', 'x', true)]);
    expect(card(container).classList.contains('completion-celebrate')).toBe(true);
  });
});

describe('the priorities panel on another day', () => {
  it('numbers the rows and refuses every change', () => {
    const yesterday = new Date();
    yesterday.setDate(yesterday.getDate() - 1);
    const rows = [row('a', 'x'), row('b', 'y'), row('c', '')];
    const { container } = showRows(rows, yesterday);
    expect([...container.querySelectorAll('.priority-row')].map((r) => r.firstElementChild?.textContent)).toEqual(['1', '2', '3']);
    expect(container.querySelector('[data-drag-handle]')).toBeNull();
    expect(screen.queryByLabelText('삭제')).toBeNull();
    expect(screen.queryByText('추가')).toBeNull();
    expect((screen.getByPlaceholderText('우선순위 1') as HTMLTextAreaElement).readOnly).toBe(true);
    fireEvent.click(boxes()[0]);
    expect(useDayStore.getState().priorities).toBe(rows);
  });

  it('becomes editable in the privileged mode', () => {
    const yesterday = new Date();
    yesterday.setDate(yesterday.getDate() - 1);
    useSettingsStore.setState({ privilegedMode: true });
    showRows([row('a', 'x')], yesterday);
    expect(screen.getByText('추가')).toBeTruthy();
  });
});

describe('the carry-over dialog', () => {
  const items = [
    { id: 'y1', text: 'Call bank', done: false, sort_order: 0 },
    { id: 'y2', text: 'Gym', done: false, sort_order: 1 },
  ];

  it('offers every item ticked and hands back the ticked ones in order', () => {
    const onConfirm = vi.fn();
    render(<CarryOverDialog items={items} onConfirm={onConfirm} onDismiss={() => {}} />);
    expect(screen.getByText('어제 미완료 항목')).toBeTruthy();
    expect(screen.getByText('어제 완료하지 못한 우선순위가 있습니다. 오늘로 가져올까요?')).toBeTruthy();
    fireEvent.click(screen.getByText('2개 가져오기'));
    expect(onConfirm).toHaveBeenLastCalledWith(items);
    fireEvent.click(screen.getByLabelText('Call bank'));
    fireEvent.click(screen.getByText('1개 가져오기'));
    expect(onConfirm).toHaveBeenLastCalledWith([items[1]]);
  });

  it('disables the primary button with nothing ticked; skip and a click outside dismiss', () => {
    const onDismiss = vi.fn();
    const { container } = render(<CarryOverDialog items={items} onConfirm={() => {}} onDismiss={onDismiss} />);
    fireEvent.click(screen.getByLabelText('Call bank'));
    fireEvent.click(screen.getByLabelText('Gym'));
    expect((screen.getByText('0개 가져오기') as HTMLButtonElement).disabled).toBe(true);
    fireEvent.click(screen.getByText('어제 미완료 항목'));
    expect(onDismiss).not.toHaveBeenCalled();
    fireEvent.click(container.querySelector('.block-overlay')!);
    fireEvent.click(screen.getByText('건너뛰기'));
    expect(onDismiss).toHaveBeenCalledTimes(2);
  });

  it('confirming merges into today and saves the list after the pause', async () => {
    vi.useFakeTimers();
    useViewStore.setState({ viewDate: new Date() });
    core.priorities.set(todayKey(), [{ id: 't', text: 'Today', done: false, sort_order: 0 }]);
    await useDayStore.getState().loadDay(todayKey());
    confirmCarryOver(items);
    expect(useDayStore.getState().priorities.map((p) => p.text)).toEqual(['Today', 'Call bank', 'Gym']);
    await vi.advanceTimersByTimeAsync(300);
    expect(core.priorities.get(todayKey())?.map((p) => p.text)).toEqual(['Today', 'Call bank', 'Gym']);
  });
});

// The text's wrapped height is set by hand: jsdom lays nothing out.
describe('a priority text in a column that narrows', () => {
  it('is fitted again to its wrapped height when the row changes width, though its text did not change', () => {
    FakeResizeObserver.all = [];
    vi.stubGlobal('ResizeObserver', FakeResizeObserver);
    showRows([row('a', 'A long priority that wraps once the column is narrow')]);
    const area = screen.getByDisplayValue('A long priority that wraps once the column is narrow') as HTMLTextAreaElement;
    Object.defineProperty(area, 'scrollHeight', { configurable: true, get: () => 54 });
    act(() => FakeResizeObserver.resize(180, area.closest('.priority-row')!));
    expect(area.style.height).toBe('54px');
    vi.unstubAllGlobals();
  });
});

import { act, fireEvent, render, screen } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import type { TimeBlock } from '@/client/types';
import { TimeBlockEditor } from '@/day/TimeBlockEditor';
import { useDayStore, type EditBlock } from '@/day/useDayStore';
import { todayKey } from '@/shared/dates';
import { useViewStore } from '@/shared/useViewStore';
import { installFakeDayCore, type FakeDayCore } from './fakeDayCore';

const stored: TimeBlock = { id: 'b1', startSlot: 10, endSlot: 12, title: 'Standup', category: 'meeting' };

let core: FakeDayCore;

function open(block: EditBlock, blocks: TimeBlock[] = []) {
  useViewStore.setState({ viewDate: new Date() });
  useDayStore.setState({ dayKey: todayKey(), timeBlocks: blocks, loaded: true });
  useDayStore.getState().setEditBlock(block);
  return render(<TimeBlockEditor />);
}

const title = () => screen.getByPlaceholderText('할 일을 입력하세요') as HTMLInputElement;
const startList = () => screen.getByLabelText('시작') as HTMLSelectElement;
const endList = () => screen.getByLabelText('종료') as HTMLSelectElement;
const optionLabels = (select: HTMLSelectElement) => [...select.options].map((o) => o.textContent);

beforeEach(() => {
  core = installFakeDayCore();
});

describe('the time-block editor', () => {
  it('draws nothing without a block', () => {
    const { container } = render(<TimeBlockEditor />);
    expect(container.innerHTML).toBe('');
  });

  it('opens on a new block from 10 to 12 with its heading, times, no delete, and the title focused after 50 ms', () => {
    vi.useFakeTimers();
    open({ id: 'n', startSlot: 10, endSlot: 12, title: '', category: 'work', isNew: true });
    expect(screen.getByText('새 타임블록')).toBeTruthy();
    expect(startList().selectedOptions[0].textContent).toBe('09:00');
    expect(endList().selectedOptions[0].textContent).toBe('10:00');
    expect(screen.queryByText('삭제')).toBeNull();
    expect(title().maxLength).toBe(200);
    expect(document.activeElement).not.toBe(title());
    act(() => vi.advanceTimersByTime(50));
    expect(document.activeElement).toBe(title());
  });

  it('offers end times after the start only, following a change of start', () => {
    open({ ...stored, startSlot: 44, endSlot: 45 });
    expect(startList().options).toHaveLength(46);
    expect(optionLabels(endList())).toEqual(['02:30', '03:00']);
    fireEvent.change(startList(), { target: { value: '45' } });
    expect(optionLabels(endList())).toEqual(['03:00']);
    expect(useDayStore.getState().editBlock).toMatchObject({ startSlot: 45, endSlot: 46 });
  });

  it.each([
    ['14', 14, 15],
    ['11', 11, 12],
  ])('with 10–12, choosing the start %s gives %d–%d', (value, start, end) => {
    open({ ...stored });
    fireEvent.change(startList(), { target: { value } });
    expect(useDayStore.getState().editBlock).toMatchObject({ startSlot: start, endSlot: end });
  });

  it('refuses a blank title and puts the focus on it', async () => {
    open({ id: 'n', startSlot: 10, endSlot: 12, title: '   ', category: 'work', isNew: true });
    screen.getByText('저장').focus();
    await act(async () => fireEvent.click(screen.getByText('저장')));
    expect(core.callsOf('save_time_block')).toEqual([]);
    expect(document.activeElement).toBe(title());
    expect(useDayStore.getState().editBlock).not.toBeNull();
  });

  it('saves the title with its blanks on Enter and closes', async () => {
    open({ id: 'n', startSlot: 10, endSlot: 12, title: '', category: 'work', isNew: true });
    fireEvent.change(title(), { target: { value: '  Deep work ' } });
    await act(async () => fireEvent.keyDown(title(), { key: 'Enter' }));
    expect((core.callsOf('save_time_block')[0].block as TimeBlock).title).toBe('  Deep work ');
    expect(useDayStore.getState().editBlock).toBeNull();
  });

  it('changes only the category, and cancelling leaves the stored block as it was', () => {
    open({ ...stored }, [stored]);
    fireEvent.click(screen.getByText('건강'));
    expect(useDayStore.getState().editBlock).toEqual({ ...stored, category: 'health' });
    expect(screen.getByText('건강').closest('button')?.getAttribute('aria-pressed')).toBe('true');
    fireEvent.click(screen.getByText('취소'));
    expect(useDayStore.getState().editBlock).toBeNull();
    expect(useDayStore.getState().timeBlocks).toEqual([stored]);
    expect(core.invoke).not.toHaveBeenCalled();
  });

  it('deletes an existing block at once', async () => {
    open({ ...stored }, [stored]);
    await act(async () => fireEvent.click(screen.getByText('삭제')));
    expect(core.callsOf('delete_time_block')).toEqual([{ id: 'b1' }]);
    expect(useDayStore.getState().editBlock).toBeNull();
  });

  it('closes on Escape and on a click outside the panel, not inside it', () => {
    const { container } = open({ ...stored });
    fireEvent.click(screen.getByText('타임블록 수정'));
    expect(useDayStore.getState().editBlock).not.toBeNull();
    fireEvent.click(container.querySelector('.block-overlay')!);
    expect(useDayStore.getState().editBlock).toBeNull();
    act(() => useDayStore.getState().setEditBlock({ ...stored }));
    fireEvent.keyDown(document, { key: 'Escape' });
    expect(useDayStore.getState().editBlock).toBeNull();
  });

  it('keeps Tab and Shift+Tab inside the panel', () => {
    open({ ...stored });
    const save = screen.getByText('저장');
    save.focus();
    fireEvent.keyDown(document, { key: 'Tab' });
    expect(document.activeElement).toBe(title());
    fireEvent.keyDown(document, { key: 'Tab', shiftKey: true });
    expect(document.activeElement).toBe(save);
  });
});

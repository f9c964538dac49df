import { act, fireEvent, render, screen } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { useItemsStore } from '@/boards/useItemsStore';
import type { BrainDumpItem } from '@/client/types';
import { useDayStore } from '@/day/useDayStore';
import { CommandPalette } from '@/frame/CommandPalette';
import { useCommandPaletteStore } from '@/frame/useCommandPaletteStore';
import { useSettingsStore } from '@/shared/useSettingsStore';
import { useViewStore } from '@/shared/useViewStore';
import { emptyDay, installInvoke } from '../support/invoke';

const note = (text: string): BrainDumpItem => ({ id: text, text, done: false, description: '', attachments: '[]', createdAt: '' });

function open() {
  render(<CommandPalette />);
  act(() => useCommandPaletteStore.getState().toggle());
  return screen.getByPlaceholderText('명령 검색...') as HTMLInputElement;
}

const optionLabels = () => screen.queryAllByRole('option').map((o) => o.firstChild?.textContent);
const selectedLabel = () => screen.getAllByRole('option').find((o) => o.getAttribute('aria-selected') === 'true')?.firstChild?.textContent;

describe('CommandPalette', () => {
  it('is drawn only while visible and starts with the four base commands', () => {
    render(<CommandPalette />);
    expect(screen.queryByPlaceholderText('명령 검색...')).toBeNull();
    act(() => useCommandPaletteStore.getState().toggle());
    expect(optionLabels()).toEqual(['오늘로 이동', '새 타임블록', '통계', '플래너']);
    expect(screen.getAllByRole('option')[0].textContent).toBe('오늘로 이동플래너');
  });

  it('focuses the query field 50 ms after opening', () => {
    vi.useFakeTimers();
    const input = open();
    expect(document.activeElement).not.toBe(input);
    act(() => vi.advanceTimersByTime(50));
    expect(document.activeElement).toBe(input);
  });

  it('shows "결과 없음" when nothing matches, and the keys then do nothing', () => {
    const input = open();
    fireEvent.change(input, { target: { value: 'zzz' } });
    expect(screen.getByText('결과 없음')).toBeTruthy();
    fireEvent.keyDown(input, { key: 'ArrowDown' });
    fireEvent.keyDown(input, { key: 'Enter' });
    expect(useCommandPaletteStore.getState().visible).toBe(true);
  });

  it('moves the selection within the rows and back to the first when the query changes', () => {
    const input = open();
    for (let i = 0; i < 6; i++) fireEvent.keyDown(input, { key: 'ArrowDown' });
    expect(selectedLabel()).toBe('플래너');
    fireEvent.keyDown(input, { key: 'ArrowUp' });
    expect(selectedLabel()).toBe('통계');
    for (let i = 0; i < 5; i++) fireEvent.keyDown(input, { key: 'ArrowUp' });
    expect(selectedLabel()).toBe('오늘로 이동');
    fireEvent.keyDown(input, { key: 'ArrowDown' });
    fireEvent.keyDown(input, { key: 'ArrowDown' });
    fireEvent.change(input, { target: { value: ' ' } });
    expect(selectedLabel()).toBe('오늘로 이동');
  });

  it('Enter runs the selected row and closes the palette', () => {
    const input = open();
    useViewStore.setState({ tab: 'settings' });
    fireEvent.change(input, { target: { value: '통계' } });
    fireEvent.keyDown(input, { key: 'Enter' });
    expect(useViewStore.getState().tab).toBe('stats');
    expect(useCommandPaletteStore.getState().visible).toBe(false);
  });

  it('searches the boards as they are when the query changes', () => {
    useItemsStore.setState({ brainDump: [note('통계 메모')] });
    const input = open();
    fireEvent.change(input, { target: { value: '메모' } });
    act(() => useItemsStore.setState({ brainDump: [note('통계 메모'), note('새 메모')] }));
    expect(optionLabels()).toEqual(['통계 메모']);
    fireEvent.change(input, { target: { value: '메모 ' } });
    fireEvent.change(input, { target: { value: '메모' } });
    expect(optionLabels()).toEqual(['통계 메모', '새 메모']);
    useViewStore.setState({ tab: 'trash' });
    fireEvent.click(screen.getAllByRole('option')[1]);
    expect(useViewStore.getState().tab).toBe('planner');
    expect(useCommandPaletteStore.getState().visible).toBe(false);
  });

  it('"새 타임블록" on an editable day opens the editor from 09:00 to 10:00 in the default category', () => {
    useSettingsStore.setState({ defaultCategory: 'study' });
    open();
    fireEvent.click(screen.getAllByRole('option')[1]);
    expect(useDayStore.getState().editBlock).toMatchObject({ startSlot: 10, endSlot: 12, title: '', category: 'study', isNew: true });
    expect(useCommandPaletteStore.getState().visible).toBe(false);
  });

  it('"새 타임블록" on a read-only day only closes the palette', () => {
    useViewStore.setState({ viewDate: new Date(2020, 0, 1) });
    open();
    fireEvent.click(screen.getAllByRole('option')[1]);
    expect(useDayStore.getState().editBlock).toBeNull();
    expect(useCommandPaletteStore.getState().visible).toBe(false);
  });

  it('"오늘로 이동" goes to today and loads it', async () => {
    const invoke = installInvoke(emptyDay());
    useViewStore.setState({ viewDate: new Date(2020, 0, 1), tab: 'stats' });
    open();
    fireEvent.click(screen.getAllByRole('option')[0]);
    expect(useViewStore.getState().tab).toBe('planner');
    expect(invoke.mock.calls.map((c) => c[0])).toEqual(['get_priorities', 'get_time_blocks']);
  });

  it('reopens with an empty query', () => {
    const input = open();
    fireEvent.change(input, { target: { value: '통계' } });
    act(() => useCommandPaletteStore.getState().hide());
    act(() => useCommandPaletteStore.getState().toggle());
    expect((screen.getByPlaceholderText('명령 검색...') as HTMLInputElement).value).toBe('');
  });

  it('Escape in the field and a click on the surround close it; a click in the panel does not', () => {
    const input = open();
    fireEvent.click(input);
    expect(useCommandPaletteStore.getState().visible).toBe(true);
    fireEvent.keyDown(input, { key: 'Escape' });
    expect(useCommandPaletteStore.getState().visible).toBe(false);
    act(() => useCommandPaletteStore.getState().toggle());
    fireEvent.click(document.querySelector('.block-overlay')!);
    expect(useCommandPaletteStore.getState().visible).toBe(false);
  });
});

import { act, fireEvent, render, screen } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { UndoToast } from '@/frame/UndoToast';
import { useItemsStore } from '@/boards/useItemsStore';
import { ItemGoneError, useUndoStore, type UndoEntry } from '@/shared/useUndoStore';
import { FakeBoardCore } from '../boards/fakeBoardCore';

const entry = (label: string): UndoEntry => ({ label, undo: vi.fn(async () => {}), redo: vi.fn(async () => {}) });

describe('UndoToast', () => {
  it('is hidden at start', () => {
    render(<UndoToast />);
    expect(screen.queryByRole('status')).toBeNull();
  });

  it('after push A, push B and undo shows A with both buttons', async () => {
    render(<UndoToast />);
    const b = entry('"B" 생성');
    act(() => {
      useUndoStore.getState().push(entry('"A" 생성'));
      useUndoStore.getState().push(b);
    });
    await act(() => useUndoStore.getState().undo());
    const toast = screen.getByRole('status');
    expect(toast.textContent).toContain('"A" 생성');
    fireEvent.click(screen.getByRole('button', { name: '다시 실행' }));
    await act(async () => {});
    expect(b.redo).toHaveBeenCalledTimes(1);
    expect(screen.getByRole('button', { name: '실행 취소' })).toBeTruthy();
  });

  it('after undoing the only entry shows an empty label and only redo', async () => {
    render(<UndoToast />);
    act(() => useUndoStore.getState().push(entry('"A" 삭제됨')));
    fireEvent.click(screen.getByRole('button', { name: '실행 취소' }));
    await act(async () => {});
    const toast = screen.getByRole('status');
    expect(toast.textContent).toBe('다시 실행');
    expect(screen.queryByRole('button', { name: '실행 취소' })).toBeNull();
  });

  it('stays for 4 s after the last change, counted again at each change', () => {
    vi.useFakeTimers();
    render(<UndoToast />);
    act(() => useUndoStore.getState().push(entry('one')));
    act(() => vi.advanceTimersByTime(3000));
    act(() => {
      vi.setSystemTime(Date.now() + 1);
      useUndoStore.getState().push(entry('two'));
    });
    act(() => vi.advanceTimersByTime(3999));
    expect(screen.getByRole('status').textContent).toContain('two');
    act(() => vi.advanceTimersByTime(1));
    expect(screen.queryByRole('status')).toBeNull();
  });

  it('takes clicks only on its buttons, never on the rows beneath it', () => {
    render(<UndoToast />);
    act(() => useUndoStore.getState().push(entry('"A" 생성')));
    expect(screen.getByRole('status').style.pointerEvents).toBe('none');
    expect(screen.getByRole('button', { name: '실행 취소' }).style.pointerEvents).toBe('auto');
  });

  it('says the item no longer exists when Ctrl+Z meets a note emptied from the trash', async () => {
    const core = new FakeBoardCore();
    core.addNote('장보기');
    await act(() => useItemsStore.getState().loadPersistentData());
    render(<UndoToast />);
    await act(() => useItemsStore.getState().removeBrainDump(useItemsStore.getState().brainDump[0].id));
    core.rows = core.rows.filter((r) => r.status !== 'deleted');
    await act(() => useUndoStore.getState().undo());
    const toast = screen.getByRole('status');
    expect(toast.textContent).toBe('항목이 더 이상 존재하지 않습니다');
    expect(screen.queryAllByRole('button')).toEqual([]);
  });

  it('keeps the other entries and their buttons after a dropped step', async () => {
    render(<UndoToast />);
    const gone: UndoEntry = { label: '"B" 이동', undo: vi.fn(async () => Promise.reject(new ItemGoneError())), redo: vi.fn(async () => {}) };
    act(() => {
      useUndoStore.getState().push(entry('"A" 생성'));
      useUndoStore.getState().push(gone);
    });
    await act(() => useUndoStore.getState().undo());
    expect(screen.getByRole('status').textContent).toContain('항목이 더 이상 존재하지 않습니다');
    expect(screen.getByRole('button', { name: '실행 취소' })).toBeTruthy();
    expect(screen.queryByRole('button', { name: '다시 실행' })).toBeNull();
    await act(() => useUndoStore.getState().undo());
    expect(screen.getByRole('status').textContent).not.toContain('항목이 더 이상 존재하지 않습니다');
  });
});

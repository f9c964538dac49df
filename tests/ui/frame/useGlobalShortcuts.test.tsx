import { act, fireEvent, render, renderHook } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { useDayStore } from '@/day/useDayStore';
import { useCommandPaletteStore } from '@/frame/useCommandPaletteStore';
import { useGlobalShortcuts } from '@/frame/useGlobalShortcuts';
import { useSettingsStore } from '@/shared/useSettingsStore';
import { useUndoStore } from '@/shared/useUndoStore';
import { useViewStore } from '@/shared/useViewStore';
import { emptyDay, installInvoke } from '../support/invoke';

function keyDown(target: EventTarget, key: string, mods: Partial<KeyboardEventInit> = {}) {
  const event = new KeyboardEvent('keydown', { key, bubbles: true, cancelable: true, ...mods });
  act(() => {
    target.dispatchEvent(event);
  });
  return event;
}

const openBlock = { id: 'x', startSlot: 0, endSlot: 2, title: 't', category: 'work' };

describe('global shortcuts', () => {
  it('Ctrl+K opens the palette and a second Ctrl+K closes it, also from a text field', () => {
    renderHook(() => useGlobalShortcuts());
    const { getByRole } = render(<input aria-label="field" />);
    const field = getByRole('textbox', { name: 'field' });
    expect(keyDown(window, 'k', { ctrlKey: true }).defaultPrevented).toBe(true);
    expect(useCommandPaletteStore.getState().visible).toBe(true);
    keyDown(field, 'k', { ctrlKey: true });
    expect(useCommandPaletteStore.getState().visible).toBe(false);
  });

  it('Ctrl+N on today opens a new block in the default category', () => {
    useSettingsStore.setState({ defaultCategory: 'meeting' });
    renderHook(() => useGlobalShortcuts());
    keyDown(window, 'n', { ctrlKey: true });
    expect(useDayStore.getState().editBlock).toMatchObject({ startSlot: 10, endSlot: 12, title: '', category: 'meeting', isNew: true });
  });

  it('Ctrl+N on another date does nothing but still keeps the default action from happening', () => {
    useViewStore.setState({ viewDate: new Date(2020, 0, 1) });
    renderHook(() => useGlobalShortcuts());
    expect(keyDown(window, 'n', { ctrlKey: true }).defaultPrevented).toBe(true);
    expect(useDayStore.getState().editBlock).toBeNull();
    useSettingsStore.setState({ privilegedMode: true });
    keyDown(window, 'n', { metaKey: true });
    expect(useDayStore.getState().editBlock).not.toBeNull();
  });

  it('Ctrl+Z in a text field undoes the history instead of the field', async () => {
    const undo = vi.fn(async () => {});
    useUndoStore.getState().push({ label: 'A', undo, redo: async () => {} });
    renderHook(() => useGlobalShortcuts());
    const { getByRole } = render(<textarea aria-label="notes" />);
    const event = keyDown(getByRole('textbox'), 'z', { ctrlKey: true });
    expect(event.defaultPrevented).toBe(true);
    expect(undo).toHaveBeenCalledTimes(1);
    await act(async () => {});
    expect(useUndoStore.getState().future.map((e) => e.label)).toEqual(['A']);
  });

  it('Ctrl+Shift+Z redoes; Caps Lock with Ctrl+Z does nothing', async () => {
    const redo = vi.fn(async () => {});
    useUndoStore.setState({ future: [{ label: 'B', undo: async () => {}, redo }] });
    renderHook(() => useGlobalShortcuts());
    expect(keyDown(window, 'Z', { ctrlKey: true }).defaultPrevented).toBe(false);
    expect(redo).not.toHaveBeenCalled();
    keyDown(window, 'Z', { ctrlKey: true, shiftKey: true });
    expect(redo).toHaveBeenCalledTimes(1);
    await act(async () => {});
  });

  it('Escape closes the palette and the editor without preventing the key', () => {
    useCommandPaletteStore.setState({ visible: true });
    useDayStore.setState({ editBlock: openBlock });
    renderHook(() => useGlobalShortcuts());
    expect(keyDown(window, 'Escape').defaultPrevented).toBe(false);
    expect(useCommandPaletteStore.getState().visible).toBe(false);
    expect(useDayStore.getState().editBlock).toBeNull();
  });

  it('Ctrl+1, Ctrl+2 and Ctrl+T switch the view', () => {
    const invoke = installInvoke(emptyDay());
    renderHook(() => useGlobalShortcuts());
    keyDown(window, '2', { ctrlKey: true });
    expect(useViewStore.getState().tab).toBe('stats');
    keyDown(window, '1', { ctrlKey: true });
    expect(useViewStore.getState().tab).toBe('planner');
    useViewStore.setState({ tab: 'archive', viewDate: new Date(2020, 0, 1) });
    keyDown(window, 't', { ctrlKey: true });
    expect(useViewStore.getState().tab).toBe('planner');
    expect(invoke).toHaveBeenCalledWith('get_priorities', expect.anything(), undefined);
  });

  it('stops listening when unmounted', () => {
    const { unmount } = renderHook(() => useGlobalShortcuts());
    unmount();
    fireEvent.keyDown(window, { key: 'k', ctrlKey: true });
    expect(useCommandPaletteStore.getState().visible).toBe(false);
  });
});

import { act, fireEvent, render, renderHook, screen } from '@testing-library/react';
import type { ReactElement } from 'react';
import { describe, expect, it, vi } from 'vitest';
import { BrainDumpModal } from '@/boards/BrainDumpModal';
import { CarryOverDialog } from '@/day/CarryOverDialog';
import { TimeBlockEditor } from '@/day/TimeBlockEditor';
import { useDayStore } from '@/day/useDayStore';
import { CommandPalette } from '@/frame/CommandPalette';
import { useCommandPaletteStore } from '@/frame/useCommandPaletteStore';
import { useGlobalShortcuts } from '@/frame/useGlobalShortcuts';
import { todayKey } from '@/shared/dates';
import { useViewStore } from '@/shared/useViewStore';

const newBlock = { id: 'n', startSlot: 10, endSlot: 12, title: '', category: 'work', isNew: true };
const carried = [{ id: 'p', text: 'Call bank', done: false }];

interface DialogCase {
  name: string;
  // Shows the dialog; answers whether it is still shown.
  show: () => () => boolean;
}

const overlay = () => document.querySelector('.block-overlay') as HTMLElement;

const DIALOGS: DialogCase[] = [
  {
    name: 'the time-block editor',
    show: () => {
      useViewStore.setState({ viewDate: new Date() });
      useDayStore.setState({ dayKey: todayKey(), loaded: true });
      useDayStore.getState().setEditBlock(newBlock);
      render(<TimeBlockEditor />);
      return () => useDayStore.getState().editBlock !== null;
    },
  },
  {
    name: 'the command palette',
    show: () => {
      render(<CommandPalette />);
      act(() => useCommandPaletteStore.getState().toggle());
      return () => useCommandPaletteStore.getState().visible;
    },
  },
  {
    name: 'the carry-over dialog',
    show: () => showWithClose((close) => <CarryOverDialog items={carried} onConfirm={() => {}} onDismiss={close} />),
  },
  {
    name: 'an item dialog',
    show: () =>
      showWithClose((close) => (
        <BrainDumpModal
          item={null}
          onClose={close}
          onSave={vi.fn()}
          onCreate={vi.fn()}
          onToggle={vi.fn()}
          onToKanban={vi.fn()}
          onRemove={vi.fn()}
          onArchive={vi.fn()}
        />
      )),
  },
];

function showWithClose(dialog: (close: () => void) => ReactElement): () => boolean {
  let open = true;
  render(dialog(() => (open = false)));
  return () => open;
}

function firstField(): HTMLElement {
  return overlay().querySelector('input, textarea') as HTMLElement;
}

describe('every dialog backdrop', () => {
  it.each(DIALOGS)('$name stays open when a press in a field is released over the surround', ({ show }) => {
    const isOpen = show();
    const field = firstField();
    // A text selection that ends outside: the browser sends the click to the surround.
    fireEvent.mouseDown(field);
    fireEvent.mouseUp(overlay());
    fireEvent.click(overlay());
    expect(isOpen()).toBe(true);
  });

  it.each(DIALOGS)('$name closes on a press and release on the surround', ({ show }) => {
    const isOpen = show();
    fireEvent.mouseDown(overlay());
    fireEvent.mouseUp(overlay());
    fireEvent.click(overlay());
    expect(isOpen()).toBe(false);
  });
});

function keyDown(key: string) {
  act(() => {
    window.dispatchEvent(new KeyboardEvent('keydown', { key, ctrlKey: true, bubbles: true, cancelable: true }));
  });
}

describe('shortcuts that open a dialog while one is shown', () => {
  it.each(DIALOGS.filter((d) => d.name !== 'the time-block editor'))('Ctrl+N does nothing over $name', ({ show }) => {
    useViewStore.setState({ viewDate: new Date() });
    renderHook(() => useGlobalShortcuts());
    show();
    keyDown('n');
    expect(useDayStore.getState().editBlock).toBeNull();
  });

  it.each(DIALOGS.filter((d) => d.name !== 'the command palette'))('Ctrl+K does nothing over $name', ({ show }) => {
    renderHook(() => useGlobalShortcuts());
    show();
    keyDown('k');
    expect(useCommandPaletteStore.getState().visible).toBe(false);
  });

  it('Ctrl+K still closes the palette, after which Ctrl+N opens the editor', () => {
    useViewStore.setState({ viewDate: new Date() });
    renderHook(() => useGlobalShortcuts());
    render(<CommandPalette />);
    keyDown('k');
    expect(screen.getByPlaceholderText('명령 검색...')).toBeTruthy();
    keyDown('k');
    expect(useCommandPaletteStore.getState().visible).toBe(false);
    keyDown('n');
    expect(useDayStore.getState().editBlock).toMatchObject({ startSlot: 10, endSlot: 12, isNew: true });
  });
});

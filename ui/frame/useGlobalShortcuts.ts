import { useEffect } from 'react';
import { openNewTimeBlock } from '../day/newBlockAction';
import { goToday } from '../day/showDay';
import { useDayStore } from '../day/useDayStore';
import { anyDialogOpen } from '../shared/DialogBackdrop';
import { reportOutcome } from '../shared/reportError';
import { useUndoStore } from '../shared/useUndoStore';
import { useViewStore } from '../shared/useViewStore';
import { matchShortcut, type ShortcutAction } from './shortcuts';
import { useCommandPaletteStore } from './useCommandPaletteStore';

function run(action: ShortcutAction): void {
  switch (action) {
    case 'escape':
      useCommandPaletteStore.getState().hide();
      useDayStore.getState().setEditBlock(null);
      return;
    case 'togglePalette':
      if (useCommandPaletteStore.getState().visible || !anyDialogOpen()) useCommandPaletteStore.getState().toggle();
      return;
    case 'newBlock':
      if (!anyDialogOpen()) openNewTimeBlock();
      return;
    case 'undo':
      void reportOutcome('Failed to undo:', useUndoStore.getState().undo());
      return;
    case 'redo':
      void reportOutcome('Failed to redo:', useUndoStore.getState().redo());
      return;
    case 'goToday':
      goToday();
      return;
    case 'planner':
      useViewStore.getState().setTab('planner');
      return;
    case 'stats':
      useViewStore.getState().setTab('stats');
      return;
  }
}

// A shortcut that opens a dialog does nothing while another dialog is shown, where the new
// one would stack on it or open unseen beneath it.
//
// One window listener for the page's life; it fires in text fields too, so Ctrl+Z
// always means the history's undo, not the field's.
export function useGlobalShortcuts(): void {
  useEffect(() => {
    const onKeyDown = (event: KeyboardEvent) => {
      const match = matchShortcut(event);
      if (!match) return;
      if (match.preventDefault) event.preventDefault();
      run(match.action);
    };
    window.addEventListener('keydown', onKeyDown);
    return () => window.removeEventListener('keydown', onKeyDown);
  }, []);
}

import { cleanup, configure } from '@testing-library/react';
import { afterEach, beforeEach, vi } from 'vitest';
import { useDropAnnouncementStore } from '@/boards/DropAnnouncement';
import { useItemsStore } from '@/boards/useItemsStore';
import { useDayStore } from '@/day/useDayStore';
import { useCommandPaletteStore } from '@/frame/useCommandPaletteStore';
import { stopSendingAgain, useHeldSavesStore } from '@/shared/heldSaves';
import { useErrorNoticeStore } from '@/shared/reportError';
import { useContextMenuStore } from '@/shared/useContextMenuStore';
import { useSettingsStore } from '@/shared/useSettingsStore';
import { useThemeStore } from '@/shared/useTheme';
import { useUndoStore } from '@/shared/useUndoStore';
import { useViewStore } from '@/shared/useViewStore';
import { installInvoke } from './support/invoke';

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

// `waitFor` and the `find…` queries wait for a state, and give up after a second by
// default: on a busy machine a render can take longer than that. They may wait as long
// as the test itself may run, less a margin so that their own message is the one shown.
configure({ asyncUtilTimeout: 15000 });

// jsdom has no pointer capture. The drags listen on the window, so without it they
// behave as in the browser; tests that care spy on it.
Element.prototype.setPointerCapture ??= function setPointerCapture() {};

interface ResettableStore {
  getInitialState: () => unknown;
  setState: (state: never, replace: true) => void;
}

const stores: ResettableStore[] = [
  useSettingsStore,
  useViewStore,
  useUndoStore,
  useCommandPaletteStore,
  useContextMenuStore,
  useDayStore,
  useItemsStore,
  useDropAnnouncementStore,
  useErrorNoticeStore,
  useHeldSavesStore,
  useThemeStore,
];

// jsdom has no media queries; the system preference is light unless a test says otherwise.
function installMatchMedia(matches = false) {
  window.matchMedia = vi.fn((query: string) => ({
    matches,
    media: query,
    onchange: null,
    addEventListener: vi.fn(),
    removeEventListener: vi.fn(),
    addListener: vi.fn(),
    removeListener: vi.fn(),
    dispatchEvent: vi.fn(),
  })) as unknown as typeof window.matchMedia;
}

beforeEach(() => {
  localStorage.clear();
  document.documentElement.removeAttribute('data-theme');
  installMatchMedia();
  installInvoke({});
});

afterEach(() => {
  cleanup();
  // A failed save of one test must not go out again by itself inside the next.
  stopSendingAgain();
  vi.useRealTimers();
  for (const store of stores) store.setState(store.getInitialState() as never, true);
});

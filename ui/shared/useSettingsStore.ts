import { create } from 'zustand';
import { clampLeftWidth, DEFAULT_LEFT_WIDTH } from './layout';
import { privilegedAccessWord } from './privilegedAccess';
import { STORAGE_KEYS } from './storageKeys';

export interface SettingsState {
  notificationsEnabled: boolean;
  defaultCategory: string;
  leftWidth: number;
  backlogOpen: boolean;
  privilegedMode: boolean;
  setNotificationsEnabled: (on: boolean) => void;
  setDefaultCategory: (id: string) => void;
  setLeftWidth: (requested: number) => void;
  resetLayout: () => void;
  setBacklogOpen: (open: boolean) => void;
  togglePrivilegedMode: (word: string) => boolean;
}

export interface StoredSettings {
  notificationsEnabled: boolean;
  defaultCategory: string;
  leftWidth: number;
  backlogOpen: boolean;
}

// A stored width is trusted as it is at start; only a change through setLeftWidth clamps.
export function readStoredSettings(storage: Storage): StoredSettings {
  const width = Number(storage.getItem(STORAGE_KEYS.leftWidth) ?? '');
  return {
    notificationsEnabled: storage.getItem(STORAGE_KEYS.notifications) !== 'false',
    defaultCategory: storage.getItem(STORAGE_KEYS.defaultCategory) || 'work',
    leftWidth: Number.isFinite(width) && width !== 0 ? width : DEFAULT_LEFT_WIDTH,
    backlogOpen: storage.getItem(STORAGE_KEYS.backlogOpen) === 'true',
  };
}

// Every setter writes local storage first, so a failing write leaves the field unchanged.
export const useSettingsStore = create<SettingsState>()((set, get) => ({
  ...readStoredSettings(localStorage),
  privilegedMode: false,

  setNotificationsEnabled: (on) => {
    localStorage.setItem(STORAGE_KEYS.notifications, on ? 'true' : 'false');
    set({ notificationsEnabled: on });
  },

  setDefaultCategory: (id) => {
    localStorage.setItem(STORAGE_KEYS.defaultCategory, id);
    set({ defaultCategory: id });
  },

  setLeftWidth: (requested) => {
    const width = clampLeftWidth(requested, window.innerWidth);
    localStorage.setItem(STORAGE_KEYS.leftWidth, String(width));
    set({ leftWidth: width });
  },

  resetLayout: () => {
    localStorage.removeItem(STORAGE_KEYS.leftWidth);
    set({ leftWidth: DEFAULT_LEFT_WIDTH });
  },

  setBacklogOpen: (open) => {
    localStorage.setItem(STORAGE_KEYS.backlogOpen, open ? 'true' : 'false');
    set({ backlogOpen: open });
  },

  togglePrivilegedMode: (word) => {
    if (get().privilegedMode) {
      set({ privilegedMode: false });
      return true;
    }
    if (word === privilegedAccessWord) {
      set({ privilegedMode: true });
      return true;
    }
    return false;
  },
}));

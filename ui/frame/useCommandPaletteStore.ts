import { create } from 'zustand';

export interface CommandPaletteState {
  visible: boolean;
  toggle: () => void;
  hide: () => void;
}

export const useCommandPaletteStore = create<CommandPaletteState>()((set) => ({
  visible: false,
  toggle: () => set((s) => ({ visible: !s.visible })),
  hide: () => set({ visible: false }),
}));

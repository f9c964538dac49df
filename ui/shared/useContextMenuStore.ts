import { create } from 'zustand';

export interface ContextMenuItem {
  label: string;
  onClick: () => void;
  danger?: boolean;
}

export interface ContextMenuState {
  x: number;
  y: number;
  items: ContextMenuItem[];
  visible: boolean;
  show: (x: number, y: number, items: ContextMenuItem[]) => void;
  hide: () => void;
}

const MENU_WIDTH = 180;
const ITEM_HEIGHT = 36;
const MENU_PADDING = 16;

// Keeps the menu inside the window: at most one menu width from the right edge and
// one menu height from the bottom, never above the top.
export function clampMenuPosition(
  x: number,
  y: number,
  itemCount: number,
  innerWidth: number,
  innerHeight: number,
): { x: number; y: number } {
  return {
    x: Math.min(x, innerWidth - MENU_WIDTH),
    y: Math.max(0, Math.min(y, innerHeight - ITEM_HEIGHT * itemCount - MENU_PADDING)),
  };
}

export const useContextMenuStore = create<ContextMenuState>()((set) => ({
  x: 0,
  y: 0,
  items: [],
  visible: false,
  show: (x, y, items) =>
    set({ ...clampMenuPosition(x, y, items.length, window.innerWidth, window.innerHeight), items, visible: true }),
  hide: () => set({ visible: false }),
}));

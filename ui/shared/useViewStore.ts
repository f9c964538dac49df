import { create } from 'zustand';
import { commandClient } from '../client/commandClient';

export type Tab = 'planner' | 'archive' | 'trash' | 'stats' | 'settings';

export interface ViewState {
  viewDate: Date;
  tab: Tab;
  datesWithData: string[];
  setViewDate: (date: Date) => void;
  setTab: (tab: Tab) => void;
  loadDatesWithData: () => Promise<void>;
  addDateWithData: (key: string) => void;
}

export const useViewStore = create<ViewState>()((set, get) => ({
  viewDate: new Date(),
  tab: 'planner',
  datesWithData: [],

  // Moves the view alone; a date the user is shown goes through showDay, which loads it too.
  setViewDate: (date) => set({ viewDate: date }),

  setTab: (tab) => set({ tab }),

  // Not caught: a failure leaves the marks as they were and reaches the console.
  loadDatesWithData: async () => {
    const dates = await commandClient.getDatesWithData();
    set({ datesWithData: dates });
  },

  addDateWithData: (key) => {
    if (get().datesWithData.includes(key)) return;
    set({ datesWithData: [...get().datesWithData, key] });
  },
}));

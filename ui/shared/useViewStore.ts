import { create } from 'zustand';
import { commandClient } from '../client/commandClient';
import { useDayStore } from '../day/useDayStore';
import { todayKey } from './dates';

export type Tab = 'planner' | 'archive' | 'trash' | 'stats' | 'settings';

export interface ViewState {
  viewDate: Date;
  tab: Tab;
  datesWithData: string[];
  setViewDate: (date: Date) => void;
  setTab: (tab: Tab) => void;
  goToday: () => void;
  loadDatesWithData: () => Promise<void>;
  addDateWithData: (key: string) => void;
}

export const useViewStore = create<ViewState>()((set, get) => ({
  viewDate: new Date(),
  tab: 'planner',
  datesWithData: [],

  setViewDate: (date) => set({ viewDate: date }),

  setTab: (tab) => set({ tab }),

  // The view date and the loaded day move together, so every caller gets the load.
  goToday: () => {
    set({ viewDate: new Date(), tab: 'planner' });
    void useDayStore.getState().loadDay(todayKey());
  },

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

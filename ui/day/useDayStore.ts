import { create } from 'zustand';
import { commandClient } from '../client/commandClient';
import type { Priority, TimeBlock } from '../client/types';
import { makeId } from '../frame/makeId';

// The block open in the time-block editor; `isNew` marks one that is not stored yet.
export type EditBlock = TimeBlock & { isNew?: boolean };

export function makeBlankPriority(): Priority {
  return { id: makeId(), text: '', done: false };
}

const threeBlankRows = () => [makeBlankPriority(), makeBlankPriority(), makeBlankPriority()];

export interface DayState {
  priorities: Priority[];
  timeBlocks: TimeBlock[];
  editBlock: EditBlock | null;
  loaded: boolean;
  loadDay: (dateKey: string) => Promise<void>;
  setEditBlock: (block: EditBlock | null) => void;
}

export const useDayStore = create<DayState>()((set) => ({
  priorities: threeBlankRows(),
  timeBlocks: [],
  editBlock: null,
  loaded: false,

  // `loaded` ends the loading screen whether or not the core answered.
  loadDay: async (dateKey) => {
    try {
      const [priorities, timeBlocks] = await Promise.all([
        commandClient.getPriorities(dateKey),
        commandClient.getTimeBlocks(dateKey),
      ]);
      set({
        priorities: priorities.length > 0 ? priorities : threeBlankRows(),
        timeBlocks,
        loaded: true,
      });
    } catch (error) {
      console.error('Failed to load day:', error);
      set({ loaded: true });
    }
  },

  setEditBlock: (block) => set({ editBlock: block }),
}));

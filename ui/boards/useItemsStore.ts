import { create } from 'zustand';
import { commandClient } from '../client/commandClient';
import type { BrainDumpItem, KanbanBoard } from '../client/types';
import { emptyKanbanBoard } from './kanbanColumns';

export interface ItemsState {
  brainDump: BrainDumpItem[];
  kanban: KanbanBoard;
  loaded: boolean;
  loadPersistentData: () => Promise<void>;
}

export const useItemsStore = create<ItemsState>()((set) => ({
  brainDump: [],
  kanban: emptyKanbanBoard(),
  loaded: false,

  // `loaded` ends the loading screen whether or not the core answered.
  loadPersistentData: async () => {
    try {
      const [brainDump, kanban] = await Promise.all([
        commandClient.getBrainDumpItems(),
        commandClient.getKanbanItems(),
      ]);
      set({ brainDump, kanban, loaded: true });
    } catch (error) {
      console.error('Failed to load persistent data:', error);
      set({ loaded: true });
    }
  },
}));

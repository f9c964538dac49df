import { create } from 'zustand';
import { commandClient } from '../client/commandClient';
import { registerPendingSave } from '../client/pendingSaves';
import type { BrainDumpItem, KanbanBoard, KanbanItem } from '../client/types';
import { reportError, reportSuccess } from '../shared/reportError';
import { useUndoStore } from '../shared/useUndoStore';
import { currentId, recordNewId } from './itemIds';
import { KANBAN_COLUMN_KEYS, columnItems, emptyKanbanBoard, withColumn } from './kanbanColumns';

export interface ItemsState {
  brainDump: BrainDumpItem[];
  kanban: KanbanBoard;
  loaded: boolean;
  loadPersistentData: () => Promise<void>;
  addBrainDump: (text: string, description: string, attachments?: string) => Promise<void>;
  updateBrainDump: (id: string, text: string, description: string) => Promise<void>;
  toggleBrainDump: (id: string) => Promise<void>;
  removeBrainDump: (id: string) => Promise<void>;
  brainDumpToKanban: (id: string, column?: string) => Promise<void>;
  kanbanToBrainDump: (id: string, column: string) => Promise<void>;
  addKanban: (text: string, column: string, description: string, attachments?: string) => Promise<void>;
  updateKanban: (id: string, text: string, description: string) => Promise<void>;
  moveKanban: (id: string, fromColumn: string, toColumn: string) => Promise<void>;
  reorderKanban: (column: string, items: KanbanItem[]) => void;
  removeKanban: (id: string, column: string) => Promise<void>;
  archiveBrainDump: (id: string) => Promise<void>;
  archiveKanban: (id: string, column: string) => Promise<void>;
}

const LABEL_LENGTH = 20;

function quoted(text: string): string {
  return `"${text.slice(0, LABEL_LENGTH)}"`;
}

function quotedWithEllipsis(text: string): string {
  return `"${text.slice(0, LABEL_LENGTH)}${text.length > LABEL_LENGTH ? '...' : ''}"`;
}

function withoutId<T extends { id: string }>(list: T[], id: string): T[] {
  return list.filter((item) => item.id !== id);
}

function pushEntry(label: string, undo: () => Promise<void>, redo: () => Promise<void>) {
  useUndoStore.getState().push({ label, undo, redo });
}

// A column order waits here until the reorderings have paused; one timer for all columns,
// so only the last reordered column is sent.
let reorderTimer: ReturnType<typeof setTimeout> | null = null;
let sendReorder: (() => Promise<void>) | null = null;

registerPendingSave(() => {
  if (reorderTimer !== null) clearTimeout(reorderTimer);
  return sendReorder?.();
});

export const useItemsStore = create<ItemsState>()((set, get) => {
  const appendNote = (note: BrainDumpItem) => set((s) => ({ brainDump: [...s.brainDump, note] }));

  const appendCard = (column: string, card: KanbanItem) =>
    set((s) => ({ kanban: withColumn(s.kanban, column, [...columnItems(s.kanban, column), card]) }));

  const removeNote = (id: string) => set((s) => ({ brainDump: withoutId(s.brainDump, id) }));

  const removeCard = (column: string, id: string) =>
    set((s) => ({ kanban: withColumn(s.kanban, column, withoutId(columnItems(s.kanban, column), id)) }));

  const setNoteAttachments = (id: string, attachments: string) =>
    set((s) => ({ brainDump: s.brainDump.map((n) => (n.id === id ? { ...n, attachments } : n)) }));

  const setCardAttachments = (column: string, id: string, attachments: string) =>
    set((s) => ({
      kanban: withColumn(
        s.kanban,
        column,
        columnItems(s.kanban, column).map((c) => (c.id === id ? { ...c, attachments } : c)),
      ),
    }));

  // The two steps that put a note or a card on the other board; both hand the item's id on
  // to the record the core made for it.
  const noteToCard = async (itemId: string, column: string) => {
    const from = currentId(itemId);
    const card = await commandClient.brainDumpToKanban(from, column);
    recordNewId(from, card.id);
    set((s) => ({
      brainDump: withoutId(s.brainDump, from),
      kanban: withColumn(s.kanban, column, [...columnItems(s.kanban, column), card]),
    }));
  };

  const cardToNote = async (itemId: string, column: string) => {
    const from = currentId(itemId);
    const note = await commandClient.kanbanToBrainDump(from);
    recordNewId(from, note.id);
    set((s) => ({
      brainDump: [...s.brainDump, note],
      kanban: withColumn(s.kanban, column, withoutId(columnItems(s.kanban, column), from)),
    }));
  };

  // A restore succeeds even when the row is gone for good (the trash was emptied since),
  // so what it brought back is read from the core instead of being assumed.
  const reloadNotes = async () => set({ brainDump: await commandClient.getBrainDumpItems() });

  const reloadCards = async () => set({ kanban: await commandClient.getKanbanItems() });

  const moveCardRecord = (itemId: string, from: string, to: string) => {
    const id = currentId(itemId);
    set((s) => {
      const record = columnItems(s.kanban, from).find((c) => c.id === id);
      const board = withColumn(s.kanban, from, withoutId(columnItems(s.kanban, from), id));
      if (!record) return { kanban: board };
      return { kanban: withColumn(board, to, [...columnItems(board, to), { ...record, columnName: to }]) };
    });
  };

  return {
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
        reportError('Failed to load persistent data:', error);
        set({ loaded: true });
      }
    },

    addBrainDump: async (text, description, attachments) => {
      const linked = attachments !== undefined && attachments !== '[]' ? attachments : null;
      const link = async (id: string) => {
        if (linked === null) return;
        await commandClient.updateBrainDumpAttachments(id, linked);
        setNoteAttachments(id, linked);
      };
      try {
        const note = await commandClient.addBrainDumpItem(text, description);
        appendNote(note);
        reportSuccess('Failed to add brain dump:');
        const itemId = note.id;
        pushEntry(
          `${quoted(text)} 브레인덤프에 추가`,
          async () => {
            const id = currentId(itemId);
            await commandClient.permanentDeleteItem(id, 'brain_dump');
            removeNote(id);
          },
          async () => {
            const again = await commandClient.addBrainDumpItem(text, description);
            recordNewId(currentId(itemId), again.id);
            appendNote(again);
            await linkAfterRedo(() => link(again.id), 'Failed to add brain dump:');
          },
        );
        await link(note.id);
      } catch (error) {
        reportError('Failed to add brain dump:', error);
      }
    },

    updateBrainDump: async (id, text, description) => {
      try {
        await commandClient.updateBrainDumpItem(id, text, description);
        reportSuccess('Failed to update brain dump:');
        set((s) => ({ brainDump: s.brainDump.map((n) => (n.id === id ? { ...n, text, description } : n)) }));
      } catch (error) {
        reportError('Failed to update brain dump:', error);
      }
    },

    toggleBrainDump: async (id) => {
      try {
        await commandClient.toggleBrainDumpItem(id);
        reportSuccess('Failed to toggle brain dump:');
        set((s) => ({ brainDump: s.brainDump.map((n) => (n.id === id ? { ...n, done: !n.done } : n)) }));
      } catch (error) {
        reportError('Failed to toggle brain dump:', error);
      }
    },

    removeBrainDump: async (id) => {
      try {
        const record = get().brainDump.find((n) => n.id === id);
        await commandClient.deleteBrainDumpItem(id);
        removeNote(id);
        reportSuccess('Failed to remove brain dump:');
        if (!record) return;
        const itemId = id;
        pushEntry(
          `${quotedWithEllipsis(record.text)} 휴지통으로 이동`,
          async () => {
            const current = currentId(itemId);
            await commandClient.restoreItem(current, 'brain_dump');
            await reloadNotes();
          },
          async () => {
            const current = currentId(itemId);
            await commandClient.deleteBrainDumpItem(current);
            removeNote(current);
          },
        );
      } catch (error) {
        reportError('Failed to remove brain dump:', error);
      }
    },

    brainDumpToKanban: async (id, column) => {
      const target = column ? column : 'backlog';
      try {
        const record = get().brainDump.find((n) => n.id === id);
        await noteToCard(id, target);
        reportSuccess('Failed to move to kanban:');
        if (!record) return;
        const itemId = id;
        pushEntry(
          `${quoted(record.text)} 칸반으로 이동`,
          () => cardToNote(itemId, target),
          () => noteToCard(itemId, target),
        );
      } catch (error) {
        reportError('Failed to move to kanban:', error);
      }
    },

    kanbanToBrainDump: async (id, column) => {
      try {
        const record = columnItems(get().kanban, column).find((c) => c.id === id);
        await cardToNote(id, column);
        reportSuccess('Failed to move to brain dump:');
        if (!record) return;
        const itemId = id;
        pushEntry(
          `${quoted(record.text)} 브레인덤프로 이동`,
          () => noteToCard(itemId, column),
          () => cardToNote(itemId, column),
        );
      } catch (error) {
        reportError('Failed to move to brain dump:', error);
      }
    },

    addKanban: async (text, column, description, attachments) => {
      const linked = attachments !== undefined && attachments !== '[]' ? attachments : null;
      const link = async (id: string) => {
        if (linked === null) return;
        await commandClient.updateKanbanAttachments(id, linked);
        setCardAttachments(column, id, linked);
      };
      try {
        const card = await commandClient.addKanbanItem(text, column, description);
        appendCard(column, card);
        reportSuccess('Failed to add kanban item:');
        const itemId = card.id;
        pushEntry(
          `${quoted(text)} 칸반에 추가`,
          async () => {
            const id = currentId(itemId);
            await commandClient.permanentDeleteItem(id, 'kanban');
            removeCard(column, id);
          },
          async () => {
            const again = await commandClient.addKanbanItem(text, column, description);
            recordNewId(currentId(itemId), again.id);
            appendCard(column, again);
            await linkAfterRedo(() => link(again.id), 'Failed to add kanban item:');
          },
        );
        await link(card.id);
      } catch (error) {
        reportError('Failed to add kanban item:', error);
      }
    },

    // Only the first column holding the id is changed, in board order.
    updateKanban: async (id, text, description) => {
      try {
        await commandClient.updateKanbanItem(id, text, description);
        reportSuccess('Failed to update kanban item:');
        set((s) => {
          for (const key of KANBAN_COLUMN_KEYS) {
            const list = columnItems(s.kanban, key);
            if (list.some((c) => c.id === id)) {
              return {
                kanban: withColumn(s.kanban, key, list.map((c) => (c.id === id ? { ...c, text, description } : c))),
              };
            }
          }
          return {};
        });
      } catch (error) {
        reportError('Failed to update kanban item:', error);
      }
    },

    moveKanban: async (id, fromColumn, toColumn) => {
      try {
        const record = columnItems(get().kanban, fromColumn).find((c) => c.id === id);
        if (!record) return;
        await commandClient.moveKanbanItem(id, toColumn);
        reportSuccess('Failed to move kanban item:');
        moveCardRecord(id, fromColumn, toColumn);
        const itemId = id;
        pushEntry(
          `${quoted(record.text)} 이동`,
          async () => {
            await commandClient.moveKanbanItem(currentId(itemId), fromColumn);
            moveCardRecord(itemId, toColumn, fromColumn);
          },
          async () => {
            await commandClient.moveKanbanItem(currentId(itemId), toColumn);
            moveCardRecord(itemId, fromColumn, toColumn);
          },
        );
      } catch (error) {
        reportError('Failed to move kanban item:', error);
      }
    },

    reorderKanban: (column, items) => {
      set((s) => ({ kanban: withColumn(s.kanban, column, items) }));
      if (reorderTimer !== null) clearTimeout(reorderTimer);
      sendReorder = () => {
        reorderTimer = null;
        sendReorder = null;
        const ids = columnItems(get().kanban, column).map((c) => c.id);
        return commandClient.reorderKanbanItems(column, ids).then(
          () => reportSuccess('Failed to reorder kanban:'),
          (error: unknown) => reportError('Failed to reorder kanban:', error),
        );
      };
      reorderTimer = setTimeout(sendReorder, 300);
    },

    removeKanban: async (id, column) => {
      try {
        const record = columnItems(get().kanban, column).find((c) => c.id === id);
        await commandClient.deleteKanbanItem(id);
        removeCard(column, id);
        reportSuccess('Failed to remove kanban item:');
        if (!record) return;
        const itemId = id;
        pushEntry(
          `${quotedWithEllipsis(record.text)} 휴지통으로 이동`,
          async () => {
            const current = currentId(itemId);
            await commandClient.restoreItem(current, 'kanban');
            await reloadCards();
          },
          async () => {
            const current = currentId(itemId);
            await commandClient.deleteKanbanItem(current);
            removeCard(column, current);
          },
        );
      } catch (error) {
        reportError('Failed to remove kanban item:', error);
      }
    },

    archiveBrainDump: async (id) => {
      try {
        await commandClient.archiveItem(id, 'brain_dump');
        reportSuccess('Failed to archive brain dump:');
        removeNote(id);
      } catch (error) {
        reportError('Failed to archive brain dump:', error);
      }
    },

    archiveKanban: async (id, column) => {
      try {
        await commandClient.archiveItem(id, 'kanban');
        reportSuccess('Failed to archive kanban item:');
        removeCard(column, id);
      } catch (error) {
        reportError('Failed to archive kanban item:', error);
      }
    },
  };
});

// Once the redo of an add has made its new row, the entry must count as redone: a
// rejection here would leave it in the redo list, and the next redo would add a second row.
// A failed link therefore leaves the item with its empty list, as the add itself does.
async function linkAfterRedo(link: () => Promise<void>, message: string) {
  try {
    await link();
  } catch (error) {
    reportError(message, error);
  }
}

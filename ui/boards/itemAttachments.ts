import { commandClient } from '../client/commandClient';
import { reportError } from '../shared/reportError';
import { KANBAN_COLUMNS } from './boardColumns';
import { columnItems, withColumn } from './kanbanColumns';
import { useItemsStore } from './useItemsStore';

// Stored at each change without waiting; the store's record follows only once the
// core has kept the list, so a later opening starts from what is really stored.
export function storeBrainDumpAttachments(id: string, attachments: string): void {
  commandClient
    .updateBrainDumpAttachments(id, attachments)
    .then(() => {
      useItemsStore.setState((state) => ({
        brainDump: state.brainDump.map((note) => (note.id === id ? { ...note, attachments } : note)),
      }));
    })
    .catch((error: unknown) => reportError('Failed to update attachments:', error));
}

export function storeKanbanAttachments(id: string, attachments: string): void {
  commandClient
    .updateKanbanAttachments(id, attachments)
    .then(() => {
      useItemsStore.setState((state) => {
        const column = KANBAN_COLUMNS.find((entry) => columnItems(state.kanban, entry.key).some((card) => card.id === id));
        if (!column) return {};
        const cards = columnItems(state.kanban, column.key).map((card) =>
          card.id === id ? { ...card, attachments } : card,
        );
        return { kanban: withColumn(state.kanban, column.key, cards) };
      });
    })
    .catch((error: unknown) => reportError('Failed to update attachments:', error));
}

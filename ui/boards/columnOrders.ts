import { commandClient } from '../client/commandClient';
import { registerPendingSave } from '../client/pendingSaves';
import type { KanbanBoard } from '../client/types';
import { reportError, reportSuccess } from '../shared/reportError';
import { createSaveAttempts, hasUnsaved, type UnsavedMap } from '../shared/unsavedChanges';
import { columnItems } from './boardColumns';

export const REORDER_DELAY_MS = 300;
const FAILURE = 'Failed to reorder kanban:';

type Timer = ReturnType<typeof setTimeout>;

export interface ColumnOrdersState {
  kanban: KanbanBoard;
  // Each column's order waits for a pause in its own reorderings: a column reordered
  // while another one waits is sent too, not instead.
  pendingReorders: Readonly<Record<string, Timer>>;
  // Columns whose last order was not stored; the column as it then stands goes again.
  unsavedOrders: UnsavedMap<true>;
}

type Get = () => ColumnOrdersState;
type Set = (change: (s: ColumnOrdersState) => Partial<ColumnOrdersState>) => void;

function without<T>(map: Readonly<Record<string, T>>, key: string): Record<string, T> {
  const rest = { ...map };
  delete rest[key];
  return rest;
}

// The sending of the kanban columns' orders. `schedule` answers the waiting timers with
// the column's timer started anew, for the store to set together with the new order.
export function createColumnOrders(get: Get, set: Set) {
  const attempts = createSaveAttempts();

  const sendOrder = (column: string): Promise<void> => {
    const attempt = attempts.begin(column);
    const ids = columnItems(get().kanban, column).map((c) => c.id);
    return commandClient.reorderKanbanItems(column, ids).then(
      () => {
        set((s) => ({ unsavedOrders: attempts.stored(s.unsavedOrders, column, attempt) }));
        if (!hasUnsaved(get().unsavedOrders)) reportSuccess(FAILURE);
      },
      (error: unknown) => {
        set((s) => ({ unsavedOrders: attempts.failed(s.unsavedOrders, column, true as const, attempt) }));
        reportError(FAILURE, error);
      },
    );
  };

  // `columns` first, then every column whose order failed before, each once.
  const sendWithUnsaved = (columns: string[]): Promise<void> => {
    const all = new Set([...columns, ...Object.keys(get().unsavedOrders)]);
    return Promise.all([...all].map(sendOrder)).then(() => undefined);
  };

  registerPendingSave(
    FAILURE,
    () => {
      const waiting = get().pendingReorders;
      Object.values(waiting).forEach(clearTimeout);
      set(() => ({ pendingReorders: {} }));
      return sendWithUnsaved(Object.keys(waiting));
    },
    () => hasUnsaved(get().unsavedOrders),
  );

  const schedule = (column: string): Record<string, Timer> => {
    const waiting = get().pendingReorders;
    if (waiting[column] !== undefined) clearTimeout(waiting[column]);
    const timer = setTimeout(() => {
      if (get().pendingReorders[column] !== timer) return;
      set((s) => ({ pendingReorders: without(s.pendingReorders, column) }));
      void sendWithUnsaved([column]);
    }, REORDER_DELAY_MS);
    return { ...waiting, [column]: timer };
  };

  return { schedule };
}

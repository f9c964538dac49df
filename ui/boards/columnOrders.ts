import { commandClient } from '../client/commandClient';
import type { KanbanBoard, KanbanItem } from '../client/types';
import { reportError, reportSuccess } from '../shared/reportError';
import { createSaveAttempts, hasUnsaved, registerHeldSaves, type UnsavedMap } from '../shared/heldSaves';
import { columnItems, KANBAN_COLUMNS, withColumn } from './boardColumns';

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
  // Each column's order as the user gave it (and as its latest send carried it), until a
  // send of it is stored. A column read afresh from the core shows it over the core's
  // order, so a reload loses no order that waits or failed, and that order goes again.
  givenOrders: Readonly<Record<string, readonly string[]>>;
}

type Get = () => ColumnOrdersState;
type Set = (change: (s: ColumnOrdersState) => Partial<ColumnOrdersState>) => void;

function without<T>(map: Readonly<Record<string, T>>, key: string): Record<string, T> {
  const rest = { ...map };
  delete rest[key];
  return rest;
}

// The column in the order given: the cards it names first, in that order, then the cards
// it does not name (moved or restored here since) in the order the core gave them.
function inGivenOrder(list: KanbanItem[], given: readonly string[]): KanbanItem[] {
  const byId = new Map(list.map((card) => [card.id, card]));
  const named = given.flatMap((id) => byId.get(id) ?? []);
  const rest = list.filter((card) => !given.includes(card.id));
  return [...named, ...rest];
}

export function withGivenOrders(s: ColumnOrdersState): Partial<ColumnOrdersState> {
  let kanban = s.kanban;
  for (const [column, given] of Object.entries(s.givenOrders)) {
    kanban = withColumn(kanban, column, inGivenOrder(columnItems(kanban, column), given));
  }
  return { kanban };
}

// The sending of the kanban columns' orders. `schedule` answers the waiting timers with
// the column's timer started anew and the order given, for the store to set together
// with the new order.
export function createColumnOrders(get: Get, set: Set) {
  const attempts = createSaveAttempts();

  const sendOrder = (column: string): Promise<void> => {
    const attempt = attempts.begin(column);
    const ids = columnItems(get().kanban, column).map((c) => c.id);
    set((s) => ({ givenOrders: { ...s.givenOrders, [column]: ids } }));
    return commandClient.reorderKanbanItems(column, ids).then(
      () => {
        set((s) => ({
          unsavedOrders: attempts.stored(s.unsavedOrders, column, attempt),
          givenOrders: s.givenOrders[column] === ids ? without(s.givenOrders, column) : s.givenOrders,
        }));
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

  registerHeldSaves(
    FAILURE,
    () => {
      const waiting = get().pendingReorders;
      Object.values(waiting).forEach(clearTimeout);
      set(() => ({ pendingReorders: {} }));
      return sendWithUnsaved(Object.keys(waiting));
    },
    () =>
      Object.keys(get().unsavedOrders).map((column) => {
        const label = KANBAN_COLUMNS.find((c) => c.key === column)?.label ?? column;
        return `칸반 ${label} 열의 순서`;
      }),
  );

  const schedule = (column: string, items: KanbanItem[]): Pick<ColumnOrdersState, 'pendingReorders' | 'givenOrders'> => {
    const waiting = get().pendingReorders;
    if (waiting[column] !== undefined) clearTimeout(waiting[column]);
    const timer = setTimeout(() => {
      if (get().pendingReorders[column] !== timer) return;
      set((s) => ({ pendingReorders: without(s.pendingReorders, column) }));
      void sendWithUnsaved([column]);
    }, REORDER_DELAY_MS);
    return {
      pendingReorders: { ...waiting, [column]: timer },
      givenOrders: { ...get().givenOrders, [column]: items.map((c) => c.id) },
    };
  };

  return { schedule };
}

import { create } from 'zustand';
import { commandClient } from '../client/commandClient';
import type { BrainDumpItem, ItemSource, KanbanBoard, KanbanItem } from '../client/types';
import { failureCause } from '../shared/failureCause';
import { coreText, noticeText, reportError, reportSuccess } from '../shared/reportError';
import { ItemGoneError, useUndoStore } from '../shared/useUndoStore';
import { columnItems, columnOf, emptyKanbanBoard, withColumn } from './boardColumns';
import { createColumnOrders, withGivenOrders, type ColumnOrdersState } from './columnOrders';
import { currentId, withNewId, type ReplacedIds } from './itemIds';
import { quoted, quotedWithEllipsis } from './itemLabels';
import { createItemMoves, moveLabel, NO_ROW_TEXT, type ItemMove, type ItemMovesState } from './itemMoves';
import { createItemWrites, withUnsavedShown, type ItemWritesState } from './itemWrites';

export interface ItemsState extends ColumnOrdersState, ItemWritesState, ItemMovesState {
  brainDump: BrainDumpItem[];
  kanban: KanbanBoard;
  loaded: boolean;
  // Why the last load of the boards failed, in the user's words; null once one succeeds.
  // Until then the panels show it instead of lists that could be added to.
  loadFailure: string | null;
  replacedIds: ReplacedIds;
  // Ids the core no longer holds in any table (deleted for good since a step was recorded).
  goneIds: ReadonlySet<string>;
  loadPersistentData: () => Promise<void>;
  // The adds answer null once the item is on its board, else what the user is told of the
  // failure: the dialog the item was typed in stays open with it.
  addBrainDump: (text: string, description: string, attachments?: string) => Promise<string | null>;
  updateBrainDump: (id: string, text: string, description: string) => Promise<void>;
  toggleBrainDump: (id: string) => Promise<void>;
  removeBrainDump: (id: string) => Promise<void>;
  // The three moves resolve with whether the item reached its place.
  brainDumpToKanban: (id: string, column?: string) => Promise<boolean>;
  kanbanToBrainDump: (id: string, column: string) => Promise<boolean>;
  addKanban: (text: string, column: string, description: string, attachments?: string) => Promise<string | null>;
  updateKanban: (id: string, text: string, description: string) => Promise<void>;
  moveKanban: (id: string, fromColumn: string, toColumn: string) => Promise<boolean>;
  reorderKanban: (column: string, items: KanbanItem[]) => void;
  removeKanban: (id: string, column: string) => Promise<void>;
  archiveBrainDump: (id: string) => Promise<void>;
  archiveKanban: (id: string, column: string) => Promise<void>;
  // Stored at each change of an open dialog's list without waiting; the record follows
  // only once the core has kept the list, so a later opening starts from what is stored.
  storeBrainDumpAttachments: (id: string, attachments: string) => void;
  storeKanbanAttachments: (id: string, attachments: string) => void;
}

type BoardItem = BrainDumpItem | KanbanItem;
type ItemFields = Partial<Pick<BoardItem, 'text' | 'description' | 'attachments'>>;

// What differs between the brain dump and one kanban column: where the list is kept and
// which commands act on it. Every other step is the same for notes and cards.
interface Board<T extends BoardItem> {
  source: ItemSource;
  list: (s: ItemsState) => T[];
  withList: (s: ItemsState, list: T[]) => Partial<ItemsState>;
  add: (text: string, description: string) => Promise<T>;
  link: (id: string, attachments: string) => Promise<unknown>;
  trash: (id: string) => Promise<unknown>;
  // A restore succeeds even when the row is gone for good (the trash was emptied since),
  // so what it brought back is read from the core instead of being assumed.
  reload: () => Promise<Partial<ItemsState>>;
  holds: (s: ItemsState, id: string) => boolean;
}

const notes: Board<BrainDumpItem> = {
  source: 'brain_dump',
  list: (s) => s.brainDump,
  withList: (_s, brainDump) => ({ brainDump }),
  add: (text, description) => commandClient.addBrainDumpItem(text, description),
  link: (id, attachments) => commandClient.updateBrainDumpAttachments(id, attachments),
  trash: (id) => commandClient.deleteBrainDumpItem(id),
  reload: async () => ({ brainDump: await commandClient.getBrainDumpItems() }),
  holds: (s, id) => s.brainDump.some((n) => n.id === id),
};

function cards(column: string): Board<KanbanItem> {
  return {
    source: 'kanban',
    list: (s) => columnItems(s.kanban, column),
    withList: (s, list) => ({ kanban: withColumn(s.kanban, column, list) }),
    add: (text, description) => commandClient.addKanbanItem(text, column, description),
    link: (id, attachments) => commandClient.updateKanbanAttachments(id, attachments),
    trash: (id) => commandClient.deleteKanbanItem(id),
    reload: async () => ({ kanban: await commandClient.getKanbanItems() }),
    holds: (s, id) => columnOf(s.kanban, id) !== undefined,
  };
}

// A failed add is held by the dialog it was typed in (ItemDialog), under these kinds.
export const ADD_FAILURES = {
  'brain-dump': 'Failed to add brain dump:',
  kanban: 'Failed to add kanban item:',
} as const;

function withoutId<T extends { id: string }>(list: T[], id: string): T[] {
  return list.filter((item) => item.id !== id);
}

function pushEntry(label: string, undo: () => Promise<void>, redo: () => Promise<void>) {
  useUndoStore.getState().push({ label, undo, redo });
}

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

// Runs a change and reports its outcome under its failure message; a failure leaves the
// lists as the failing step found them. Resolves with whether the change was made: not
// when it failed, nor when its work answered false (it found nothing to change).
async function attempted(failure: string, work: () => Promise<boolean | void>): Promise<boolean> {
  try {
    return (await work()) !== false;
  } catch (error) {
    reportError(failure, error);
    return false;
  }
}

async function reported(failure: string, work: () => Promise<void>): Promise<void> {
  await attempted(failure, work);
}

export const useItemsStore = create<ItemsState>()((set, get) => {
  const change = <T extends BoardItem>(board: Board<T>, edit: (list: T[]) => T[]) =>
    set((s) => board.withList(s, edit(board.list(s))));

  const append = <T extends BoardItem>(board: Board<T>, item: T) => change(board, (list) => [...list, item]);

  const remove = <T extends BoardItem>(board: Board<T>, id: string) => change(board, (list) => withoutId(list, id));

  const patch = <T extends BoardItem>(board: Board<T>, id: string, fields: ItemFields) =>
    change(board, (list) => list.map((item) => (item.id === id ? { ...item, ...fields } : item)));

  const find = <T extends BoardItem>(board: Board<T>, id: string) => board.list(get()).find((item) => item.id === id);

  // Lists read afresh from the core lack what is not stored yet: edits and column orders
  // that wait or failed keep showing until they are stored.
  const showAfresh = (lists: Partial<ItemsState>) =>
    set((s) => {
      const read = { ...s, ...lists };
      const edited = { ...read, ...withUnsavedShown(read) };
      return { ...edited, ...withGivenOrders(edited) };
    });

  const current = (itemId: string) => currentId(get().replacedIds, itemId);

  const recordNewId = (oldId: string, newId: string) =>
    set((s) => ({ replacedIds: withNewId(s.replacedIds, oldId, newId) }));

  const goneFor = (itemId: string): never => {
    const id = current(itemId);
    set((s) => ({ goneIds: new Set(s.goneIds).add(id) }));
    throw new ItemGoneError();
  };

  // Every step of an entry about the item: once the core has shown the item gone for
  // good, no later step sends anything for it, and the history drops each of them.
  const itemStep = (itemId: string, work: () => Promise<void>) => async () => {
    if (get().goneIds.has(current(itemId))) throw new ItemGoneError();
    try {
      await work();
    } catch (error) {
      if (error === NO_ROW_TEXT) goneFor(itemId);
      throw error;
    }
    // The step has put the item elsewhere: a move of it that failed before no longer fits.
    itemMoves.drop(current(itemId));
  };

  const pushItemEntry = (itemId: string, label: string, undo: () => Promise<void>, redo: () => Promise<void>) =>
    pushEntry(label, itemStep(itemId, undo), itemStep(itemId, redo));

  const addItem = async <T extends BoardItem>(
    board: Board<T>,
    text: string,
    description: string,
    attachments: string | undefined,
    label: string,
    failure: string,
  ): Promise<string | null> => {
    // The dialog stays open with what was typed until the boards have loaded.
    const { loadFailure } = get();
    if (loadFailure !== null) return noticeText(loadFailure);
    const linked = attachments !== undefined && attachments !== '[]' ? attachments : null;
    const link = async (id: string) => {
      if (linked === null) return;
      await board.link(id, linked);
      patch(board, id, { attachments: linked });
    };
    let item: T;
    try {
      item = await board.add(text, description);
    } catch (error) {
      reportError(failure, error);
      return noticeText(error);
    }
    append(board, item);
    reportSuccess(failure);
    const itemId = item.id;
    pushItemEntry(
      itemId,
      `${quoted(text)} ${label}`,
      async () => {
        const id = current(itemId);
        await commandClient.permanentDeleteItem(id, board.source);
        remove(board, id);
      },
      async () => {
        const again = await board.add(text, description);
        recordNewId(current(itemId), again.id);
        append(board, again);
        await linkAfterRedo(() => link(again.id), failure);
      },
    );
    // The item is added even when its list is not linked: it keeps "[]", as a redo does.
    await reported(failure, () => link(itemId));
    return null;
  };

  const trashItem = <T extends BoardItem>(board: Board<T>, id: string, failure: string) =>
    reported(failure, async () => {
      const record = find(board, id);
      await board.trash(id);
      remove(board, id);
      reportSuccess(failure);
      itemMoves.drop(id);
      if (!record) return;
      const itemId = id;
      pushItemEntry(
        itemId,
        `${quotedWithEllipsis(record.text)} 휴지통으로 이동`,
        async () => {
          await commandClient.restoreItem(current(itemId), board.source);
          showAfresh(await board.reload());
          if (!board.holds(get(), current(itemId))) goneFor(itemId);
        },
        async () => {
          const id = current(itemId);
          await board.trash(id);
          remove(board, id);
        },
      );
    });

  const archiveItem = <T extends BoardItem>(board: Board<T>, id: string, failure: string) =>
    reported(failure, async () => {
      await commandClient.archiveItem(id, board.source);
      reportSuccess(failure);
      remove(board, id);
      itemMoves.drop(id);
    });

  // The two steps that put an item on the other board; both hand the item's id on to the
  // record the core made for it.
  const noteToCard = async (itemId: string, column: string) => {
    const from = current(itemId);
    const card = await commandClient.brainDumpToKanban(from, column);
    recordNewId(from, card.id);
    set((s) => ({
      brainDump: withoutId(s.brainDump, from),
      kanban: withColumn(s.kanban, column, [...columnItems(s.kanban, column), card]),
    }));
  };

  const cardToNote = async (itemId: string, column: string) => {
    const from = current(itemId);
    const note = await commandClient.kanbanToBrainDump(from);
    recordNewId(from, note.id);
    set((s) => ({
      brainDump: [...s.brainDump, note],
      kanban: withColumn(s.kanban, column, withoutId(columnItems(s.kanban, column), from)),
    }));
  };

  const moveCardRecord = (itemId: string, from: string, to: string) => {
    const id = current(itemId);
    set((s) => {
      const record = columnItems(s.kanban, from).find((c) => c.id === id);
      const board = withColumn(s.kanban, from, withoutId(columnItems(s.kanban, from), id));
      if (!record) return { kanban: board };
      return { kanban: withColumn(board, to, [...columnItems(board, to), { ...record, columnName: to }]) };
    });
  };

  // What a stored move changes (the lists, the new id, the history entry), the same
  // whether the first send or one that went again stored it.
  const performMove = async (move: ItemMove) => {
    const { itemId } = move;
    if (move.what === 'to-kanban') {
      await noteToCard(itemId, move.column);
      if (move.text === null) return;
      pushItemEntry(itemId, moveLabel(move), () => cardToNote(itemId, move.column), () => noteToCard(itemId, move.column));
    } else if (move.what === 'to-brain-dump') {
      await cardToNote(itemId, move.column);
      if (move.text === null) return;
      pushItemEntry(itemId, moveLabel(move), () => noteToCard(itemId, move.column), () => cardToNote(itemId, move.column));
    } else {
      const { from, to } = move;
      await commandClient.moveKanbanItem(current(itemId), to);
      moveCardRecord(itemId, from, to);
      pushItemEntry(
        itemId,
        moveLabel(move),
        async () => {
          await commandClient.moveKanbanItem(current(itemId), from);
          moveCardRecord(itemId, to, from);
        },
        async () => {
          await commandClient.moveKanbanItem(current(itemId), to);
          moveCardRecord(itemId, from, to);
        },
      );
    }
  };

  const itemMoves = createItemMoves(get, set, performMove);
  const columnOrders = createColumnOrders(get, set);
  const itemWrites = createItemWrites(get, set);

  return {
    brainDump: [],
    kanban: emptyKanbanBoard(),
    loaded: false,
    loadFailure: null,
    replacedIds: new Map(),
    pendingReorders: {},
    unsavedOrders: {},
    givenOrders: {},
    unsavedWrites: {},
    unsavedMoves: {},
    goneIds: new Set(),

    // `loaded` ends the loading screen whether or not the core answered.
    loadPersistentData: async () => {
      try {
        const [brainDump, kanban] = await Promise.all([
          commandClient.getBrainDumpItems(),
          commandClient.getKanbanItems(),
        ]);
        showAfresh({ brainDump, kanban, loaded: true, loadFailure: null });
      } catch (error) {
        reportError('Failed to load persistent data:', error);
        set({ loaded: true, loadFailure: failureCause(coreText(error), 'load') });
      }
    },

    addBrainDump: (text, description, attachments) =>
      addItem(notes, text, description, attachments, '브레인덤프에 추가', ADD_FAILURES['brain-dump']),

    addKanban: (text, column, description, attachments) =>
      addItem(cards(column), text, description, attachments, '칸반에 추가', ADD_FAILURES.kanban),

    updateBrainDump: (id, text, description) =>
      itemWrites.write({ what: 'text', itemId: id, source: 'brain_dump', text, description }),

    updateKanban: (id, text, description) =>
      itemWrites.write({ what: 'text', itemId: id, source: 'kanban', text, description }),

    toggleBrainDump: (id) =>
      reported('Failed to toggle brain dump:', async () => {
        await commandClient.toggleBrainDumpItem(id);
        reportSuccess('Failed to toggle brain dump:');
        change(notes, (list) => list.map((n) => (n.id === id ? { ...n, done: !n.done } : n)));
      }),

    removeBrainDump: (id) => trashItem(notes, id, 'Failed to remove brain dump:'),

    removeKanban: (id, column) => trashItem(cards(column), id, 'Failed to remove kanban item:'),

    archiveBrainDump: (id) => archiveItem(notes, id, 'Failed to archive brain dump:'),

    archiveKanban: (id, column) => archiveItem(cards(column), id, 'Failed to archive kanban item:'),

    brainDumpToKanban: (id, column) =>
      itemMoves.move({
        what: 'to-kanban',
        itemId: id,
        column: column ? column : 'backlog',
        text: find(notes, id)?.text ?? null,
      }),

    kanbanToBrainDump: (id, column) =>
      itemMoves.move({ what: 'to-brain-dump', itemId: id, column, text: find(cards(column), id)?.text ?? null }),

    moveKanban: async (id, fromColumn, toColumn) => {
      const record = find(cards(fromColumn), id);
      if (!record) return false;
      return itemMoves.move({ what: 'column', itemId: id, from: fromColumn, to: toColumn, text: record.text });
    },

    reorderKanban: (column, items) => {
      const orders = columnOrders.schedule(column, items);
      set((s) => ({ kanban: withColumn(s.kanban, column, items), ...orders }));
    },

    storeBrainDumpAttachments: (id, attachments) => {
      void itemWrites.write({ what: 'attachments', itemId: id, source: 'brain_dump', attachments });
    },

    storeKanbanAttachments: (id, attachments) => {
      void itemWrites.write({ what: 'attachments', itemId: id, source: 'kanban', attachments });
    },
  };
});

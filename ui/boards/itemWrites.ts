import { commandClient } from '../client/commandClient';
import type { BrainDumpItem, ItemSource, KanbanBoard } from '../client/types';
import { reportError, reportSuccess } from '../shared/reportError';
import { createSaveAttempts, registerHeldSaves, withNewest, type UnsavedMap } from '../shared/heldSaves';
import { columnItems, columnOf, withColumn } from './boardColumns';
import { currentId, type ReplacedIds } from './itemIds';

// A change of one item's fields: its text and description from its dialog, or its
// attachment list. The item is named by the id it had when the change was made.
export type ItemWrite =
  | { what: 'text'; itemId: string; source: ItemSource; text: string; description: string }
  | { what: 'attachments'; itemId: string; source: ItemSource; attachments: string };

export interface ItemWritesState {
  brainDump: BrainDumpItem[];
  kanban: KanbanBoard;
  replacedIds: ReplacedIds;
  // Item changes whose save failed, kept until stored.
  unsavedWrites: UnsavedMap<ItemWrite>;
}

type Get = () => ItemWritesState;
type Set = (change: (s: ItemWritesState) => Partial<ItemWritesState>) => void;

const FAILURES = {
  noteText: 'Failed to update brain dump:',
  cardText: 'Failed to update kanban item:',
  attachments: 'Failed to update attachments:',
} as const;

function failureOf(write: ItemWrite): string {
  if (write.what === 'attachments') return FAILURES.attachments;
  return write.source === 'brain_dump' ? FAILURES.noteText : FAILURES.cardText;
}

function keyOf(write: ItemWrite): string {
  return `${write.what}:${write.itemId}`;
}

function fieldsOf(write: ItemWrite) {
  return write.what === 'text' ? { text: write.text, description: write.description } : { attachments: write.attachments };
}

// Where the item is now: a note may have become a card since, or the other way round.
function boardOf(s: ItemWritesState, id: string): ItemSource | null {
  if (s.brainDump.some((n) => n.id === id)) return 'brain_dump';
  return columnOf(s.kanban, id) !== undefined ? 'kanban' : null;
}

function send(source: ItemSource, id: string, write: ItemWrite): Promise<unknown> {
  if (write.what === 'text') {
    return source === 'brain_dump'
      ? commandClient.updateBrainDumpItem(id, write.text, write.description)
      : commandClient.updateKanbanItem(id, write.text, write.description);
  }
  return source === 'brain_dump'
    ? commandClient.updateBrainDumpAttachments(id, write.attachments)
    : commandClient.updateKanbanAttachments(id, write.attachments);
}

// The record shows the change once it is answered, stored or not: a failed one is still
// the user's and goes out again with the next change of its kind, by itself, on "다시 시도" and at
// quit. Only the first column, in board order, that holds a card is changed.
function patched(s: ItemWritesState, id: string, fields: ReturnType<typeof fieldsOf>): Partial<ItemWritesState> {
  if (s.brainDump.some((n) => n.id === id)) {
    return { brainDump: s.brainDump.map((n) => (n.id === id ? { ...n, ...fields } : n)) };
  }
  const column = columnOf(s.kanban, id);
  if (column === undefined) return {};
  const list = columnItems(s.kanban, column).map((c) => (c.id === id ? { ...c, ...fields } : c));
  return { kanban: withColumn(s.kanban, column, list) };
}

// How a held change is named to the user while the program waits to store it.
function heldName(s: ItemWritesState, write: ItemWrite): string {
  const id = currentId(s.replacedIds, write.itemId);
  const item = (boardOf(s, id) ?? write.source) === 'brain_dump' ? '메모' : '카드';
  if (write.what === 'text') return `${item} "${write.text}" 수정`;
  const record = [...s.brainDump, ...Object.values(s.kanban).flat()].find((i) => i.id === id);
  return record ? `${item} "${record.text}"의 첨부 파일 목록` : `${item}의 첨부 파일 목록`;
}

// Lists read afresh from the core lack the changes that are not stored yet; the screen
// keeps showing them until they are.
export function withUnsavedShown(s: ItemWritesState): Partial<ItemWritesState> {
  let shown: ItemWritesState = s;
  for (const { value } of Object.values(s.unsavedWrites)) {
    shown = { ...shown, ...patched(shown, currentId(shown.replacedIds, value.itemId), fieldsOf(value)) };
  }
  return { brainDump: shown.brainDump, kanban: shown.kanban };
}

export function createItemWrites(get: Get, set: Set) {
  const attempts = createSaveAttempts();

  const unsavedOf = (failure: string) => Object.values(get().unsavedWrites).filter((k) => failureOf(k.value) === failure);

  const write = async (change: ItemWrite): Promise<void> => {
    const key = keyOf(change);
    const failure = failureOf(change);
    const attempt = attempts.begin(key);
    set((s) => ({ unsavedWrites: withNewest(s.unsavedWrites, key, change) }));
    const id = currentId(get().replacedIds, change.itemId);
    try {
      await send(boardOf(get(), id) ?? change.source, id, change);
      set((s) => ({ unsavedWrites: attempts.stored(s.unsavedWrites, key, attempt) }));
      if (unsavedOf(failure).length === 0) reportSuccess(failure);
    } catch (error) {
      set((s) => ({ unsavedWrites: attempts.failed(s.unsavedWrites, key, change, attempt) }));
      reportError(failure, error);
    }
    set((s) => patched(s, currentId(s.replacedIds, change.itemId), fieldsOf(change)));
  };

  const writeUnsaved = (failure: string, except: string | null): Promise<void> =>
    Promise.all(
      unsavedOf(failure)
        .filter((kept) => keyOf(kept.value) !== except)
        .map((kept) => write(kept.value)),
    ).then(() => undefined);

  for (const failure of Object.values(FAILURES)) {
    registerHeldSaves(
      failure,
      () => writeUnsaved(failure, null),
      () => unsavedOf(failure).map((kept) => heldName(get(), kept.value)),
    );
  }

  // Sends the change, and with it the failed ones of its kind.
  const writeWithUnsaved = (change: ItemWrite): Promise<void> => {
    void writeUnsaved(failureOf(change), keyOf(change));
    return write(change);
  };

  return { write: writeWithUnsaved };
}

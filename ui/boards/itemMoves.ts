import { coreText, reportError, reportSuccess } from '../shared/reportError';
import { createSaveAttempts, registerHeldSaves, withNewest, type UnsavedMap } from '../shared/heldSaves';
import { currentId, type ReplacedIds } from './itemIds';
import { quoted } from './itemLabels';

// A move of one item: to the other board, or to another kanban column. `itemId` names the
// item as it was when the move was first made; `text` is the item's text then, null when
// the store did not show it (such a move records no history entry).
export type ItemMove =
  | { what: 'to-kanban'; itemId: string; column: string; text: string | null }
  | { what: 'to-brain-dump'; itemId: string; column: string; text: string | null }
  | { what: 'column'; itemId: string; from: string; to: string; text: string };

export const MOVE_FAILURES = {
  'to-kanban': 'Failed to move to kanban:',
  'to-brain-dump': 'Failed to move to brain dump:',
  column: 'Failed to move kanban item:',
} as const;

// The core's answer when a move between the boards finds no row under the id.
export const NO_ROW_TEXT = 'Query returned no rows';

export interface ItemMovesState {
  replacedIds: ReplacedIds;
  // Moves whose save failed, one per item, kept until stored or superseded.
  unsavedMoves: UnsavedMap<ItemMove>;
}

type Get = () => ItemMovesState;
type Set = (change: (s: ItemMovesState) => Partial<ItemMovesState>) => void;

const kindOf = (move: ItemMove): string => MOVE_FAILURES[move.what];

// The history entry's label, as the undo toast shows it.
export function moveLabel(move: ItemMove): string {
  const text = quoted(move.text ?? '');
  if (move.what === 'to-kanban') return `${text} 칸반으로 이동`;
  if (move.what === 'to-brain-dump') return `${text} 브레인덤프로 이동`;
  return `${text} 이동`;
}

function heldName(move: ItemMove): string {
  return `${move.what === 'to-kanban' ? '메모' : '카드'} ${moveLabel(move)}`;
}

// `perform` makes the move once, as a first success does (the command, the lists, the
// item's new id, the history entry), and rejects with the core's error when it failed.
// It must send its command before its first wait, so that a send that goes again by
// itself carries the brief wait for another program's hold.
export function createItemMoves(get: Get, set: Set, perform: (move: ItemMove) => Promise<void>) {
  const attempts = createSaveAttempts();
  // One send at a time per item: a move that goes again while an earlier send of the
  // same item is unanswered would name the item by an id the earlier one may replace.
  const busy = new Map<string, Promise<boolean>>();

  // The item's key: the id under which a move of it is held, else the id it has now.
  const keyOf = (id: string): string => {
    const s = get();
    return Object.keys(s.unsavedMoves).find((key) => currentId(s.replacedIds, key) === id) ?? id;
  };

  const heldOf = (failure: string) => Object.entries(get().unsavedMoves).filter(([, kept]) => kindOf(kept.value) === failure);

  // A kind's notice goes once none of its moves is held (a newer move of another kind
  // may have superseded its last one).
  const settle = (except: string | null) => {
    for (const failure of Object.values(MOVE_FAILURES)) {
      if (failure !== except && heldOf(failure).length === 0) reportSuccess(failure);
    }
  };

  const run = async (key: string, move: ItemMove, attempt: number): Promise<boolean> => {
    try {
      await perform(move);
    } catch (error) {
      // An item that no longer exists cannot be moved, now or later.
      const gone = coreText(error) === NO_ROW_TEXT;
      set((s) => ({
        unsavedMoves: gone
          ? attempts.stored(s.unsavedMoves, key, attempt)
          : attempts.failed(s.unsavedMoves, key, move, attempt),
      }));
      reportError(kindOf(move), error);
      settle(kindOf(move));
      return false;
    }
    set((s) => ({ unsavedMoves: attempts.stored(s.unsavedMoves, key, attempt) }));
    settle(null);
    return true;
  };

  const queued = (key: string, work: () => Promise<boolean>): Promise<boolean> => {
    const before = busy.get(key);
    const mine = before ? before.then(work) : work();
    busy.set(key, mine);
    void mine.then(() => {
      if (busy.get(key) === mine) busy.delete(key);
    });
    return mine;
  };

  // A held move goes again; one already on its way is not sent twice.
  const again = (key: string): Promise<boolean> =>
    busy.get(key) ??
    queued(key, () => {
      const kept = get().unsavedMoves[key];
      return kept === undefined ? Promise.resolve(true) : run(key, kept.value, attempts.begin(key));
    });

  const sendHeld = (failure: string, except: string | null): Promise<void> =>
    Promise.all(heldOf(failure).filter(([key]) => key !== except).map(([key]) => again(key))).then(() => undefined);

  for (const failure of Object.values(MOVE_FAILURES)) {
    registerHeldSaves(
      failure,
      () => sendHeld(failure, null),
      () => heldOf(failure).map(([, kept]) => heldName(kept.value)),
    );
  }

  // Resolves with whether the item reached its place. A newer move of an item replaces
  // its held one; the held moves of the same kind go with it.
  const move = (given: ItemMove): Promise<boolean> => {
    const key = keyOf(given.itemId);
    const change = { ...given, itemId: key };
    const attempt = attempts.begin(key);
    set((s) => ({ unsavedMoves: withNewest(s.unsavedMoves, key, change) }));
    void sendHeld(kindOf(change), key);
    return queued(key, () => run(key, change, attempt));
  };

  // A newer change of the item (its trash, its archiving, a history step) supersedes its
  // held move: it is not sent again, and a failure of a send made before is not kept.
  const drop = (id: string): void => {
    const key = Object.keys(get().unsavedMoves).find((k) => currentId(get().replacedIds, k) === id);
    if (key === undefined) return;
    attempts.begin(key);
    set((s) => {
      const rest = { ...s.unsavedMoves };
      delete rest[key];
      return { unsavedMoves: rest };
    });
    settle(null);
  };

  return { move, drop };
}

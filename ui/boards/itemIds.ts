// The core gives a note or card a new row id whenever it moves between the boards and
// whenever an undone add is redone. The undo history names each item by the id it had when
// its entry was pushed; a table from every replaced id to its replacement leads each step
// to the id the item has now. The table is a value: each change answers a new one.
export type ReplacedIds = ReadonlyMap<string, string>;

export function currentId(replaced: ReplacedIds, id: string): string {
  let current = id;
  const seen = new Set<string>([current]);
  for (let next = replaced.get(current); next !== undefined; next = replaced.get(current)) {
    if (seen.has(next)) break;
    seen.add(next);
    current = next;
  }
  return current;
}

export function withNewId(replaced: ReplacedIds, oldId: string, newId: string): ReplacedIds {
  if (oldId === newId) return replaced;
  const next = new Map(replaced);
  // A fresh id names a live row, so anything that once led away from it is stale.
  next.delete(newId);
  next.set(oldId, newId);
  return next;
}

// The core gives a note or card a new row id whenever it moves between the boards and
// whenever an undone add is redone. The undo history names each item by the id it had when
// its entry was pushed; this table leads from every replaced id to its replacement, so each
// step finds the item under the id it has now.
const replacedBy = new Map<string, string>();

export function currentId(id: string): string {
  let current = id;
  const seen = new Set<string>([current]);
  for (let next = replacedBy.get(current); next !== undefined; next = replacedBy.get(current)) {
    if (seen.has(next)) break;
    seen.add(next);
    current = next;
  }
  return current;
}

export function recordNewId(oldId: string, newId: string): void {
  if (oldId === newId) return;
  // A fresh id names a live row, so anything that once led away from it is stale.
  replacedBy.delete(newId);
  replacedBy.set(oldId, newId);
}

export function forgetReplacedIds(): void {
  replacedBy.clear();
}

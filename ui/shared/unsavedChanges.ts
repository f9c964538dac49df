// What a store keeps of its failed saves, one entry per thing saved (a date's rows, a
// column's order, a block, an item's text), until a send of that thing is stored.
export interface Unsaved<T> {
  value: T;
  attempt: number;
}

export type UnsavedMap<T> = Readonly<Record<string, Unsaved<T>>>;

export interface SaveAttempts {
  // Numbers a send of `key`; later sends get higher numbers.
  begin: (key: string) => number;
  failed: <T>(map: UnsavedMap<T>, key: string, value: T, attempt: number) => UnsavedMap<T>;
  stored: <T>(map: UnsavedMap<T>, key: string, attempt: number) => UnsavedMap<T>;
}

// Answers may come back in any order. A failure is kept only when no newer send of the same
// thing is on its way (that one carries the newer state and decides); a success clears what
// failed before it, never a failure of a send made after it.
export function createSaveAttempts(): SaveAttempts {
  let count = 0;
  const newest = new Map<string, number>();
  return {
    begin: (key) => {
      count += 1;
      newest.set(key, count);
      return count;
    },
    failed: (map, key, value, attempt) => {
      if (newest.get(key) !== attempt) return map;
      return { ...map, [key]: { value, attempt } };
    },
    stored: (map, key, attempt) => {
      const kept = map[key];
      if (kept === undefined || kept.attempt > attempt) return map;
      const rest = { ...map };
      delete rest[key];
      return rest;
    },
  };
}

// A send of newer state for a kept thing: should the program end before its answer, what
// goes out again is this newer state, never the older one that failed.
export function withNewest<T>(map: UnsavedMap<T>, key: string, value: T): UnsavedMap<T> {
  const kept = map[key];
  return kept === undefined ? map : { ...map, [key]: { value, attempt: kept.attempt } };
}

export function hasUnsaved<T>(map: UnsavedMap<T>): boolean {
  return Object.keys(map).length > 0;
}

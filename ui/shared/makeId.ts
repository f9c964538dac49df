// Ids for rows the interface creates itself (priorities, time blocks): time first so
// they sort roughly by creation, four random base-36 digits against same-millisecond clashes.
export function makeId(): string {
  return Date.now().toString(36) + Math.random().toString(36).substring(2, 6);
}

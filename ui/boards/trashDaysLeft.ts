const TRASH_DAYS = 30;
const DAY_MS = 86_400_000;

// The core stores the trashing time as UTC text without a zone ("2026-03-07 01:02:03");
// reading it with "Z" keeps the count the same in every time zone.
export function trashDaysLeft(deletedAt: string | null, now: number = Date.now()): number {
  if (deletedAt === null || deletedAt === '') return TRASH_DAYS;
  const trashedAt = Date.parse(`${deletedAt}Z`);
  const left = TRASH_DAYS - Math.floor((now - trashedAt) / DAY_MS);
  return left < 0 ? 0 : left;
}

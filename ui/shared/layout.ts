export const DEFAULT_LEFT_WIDTH = 260;

const MIN_LEFT_WIDTH = 200;
const MAX_LEFT_SHARE = 0.65;

// The minimum wins over the window-relative maximum on very narrow windows.
export function clampLeftWidth(requested: number, innerWidth: number): number {
  const limit = Math.floor(innerWidth * MAX_LEFT_SHARE);
  return Math.max(MIN_LEFT_WIDTH, Math.min(limit, requested));
}

export function plannerColumns(leftWidth: number): string {
  return `${leftWidth}px auto minmax(200px, 1fr) minmax(300px, 1.2fr)`;
}

import { STORAGE_KEYS } from './storageKeys';

export type Theme = 'light' | 'dark' | 'system';

let darkQuery: MediaQueryList | null | undefined;

// One query of the system preference for the whole page, shared by every theme user.
export function systemDarkQuery(): MediaQueryList | null {
  if (darkQuery === undefined) {
    darkQuery = typeof window.matchMedia === 'function' ? window.matchMedia('(prefers-color-scheme: dark)') : null;
  }
  return darkQuery;
}

export function readStoredTheme(): string {
  return localStorage.getItem(STORAGE_KEYS.theme) || 'system';
}

export function nextTheme(theme: string): Theme {
  if (theme === 'light') return 'dark';
  if (theme === 'dark') return 'system';
  return 'light';
}

// "system" leaves the choice to the stylesheet's media query; any other word, even an
// unknown one, is written as it is.
export function applyTheme(theme: string): void {
  const root = document.documentElement;
  if (theme === 'system') root.removeAttribute('data-theme');
  else root.setAttribute('data-theme', theme);
  localStorage.setItem(STORAGE_KEYS.theme, theme);
}

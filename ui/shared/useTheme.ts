import { useCallback, useEffect, useState } from 'react';
import { create } from 'zustand';
import { applyTheme, nextTheme, readStoredTheme, systemDarkQuery, type Theme } from './theme';

export interface ThemeControls {
  theme: string;
  isDark: boolean;
  toggleTheme: () => void;
  setTheme: (theme: Theme) => void;
}

// The chosen theme, shared by every reader: a switch from the sidebar or the settings
// reaches the time box's tints in the same render as the page's colours. Null until
// someone chooses, while the stored word stands.
export const useThemeStore = create<{ chosen: string | null }>()(() => ({ chosen: null }));

function currentTheme(): string {
  return useThemeStore.getState().chosen ?? readStoredTheme();
}

export function useTheme(): ThemeControls {
  const chosen = useThemeStore((s) => s.chosen);
  const theme = chosen ?? readStoredTheme();
  const [systemDark, setSystemDark] = useState(() => systemDarkQuery()?.matches ?? false);

  useEffect(() => {
    const query = systemDarkQuery();
    if (!query) return;
    setSystemDark(query.matches);
    const onChange = (event: MediaQueryListEvent) => setSystemDark(event.matches);
    query.addEventListener('change', onChange);
    return () => query.removeEventListener('change', onChange);
  }, []);

  useEffect(() => {
    applyTheme(theme);
  }, [theme]);

  const toggleTheme = useCallback(() => useThemeStore.setState({ chosen: nextTheme(currentTheme()) }), []);
  const setTheme = useCallback((next: Theme) => useThemeStore.setState({ chosen: next }), []);

  return { theme, isDark: theme === 'dark' || (theme === 'system' && systemDark), toggleTheme, setTheme };
}

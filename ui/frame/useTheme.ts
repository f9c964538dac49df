import { useCallback, useEffect, useState } from 'react';
import { applyTheme, nextTheme, readStoredTheme, systemDarkQuery, type Theme } from './theme';

export interface ThemeControls {
  theme: string;
  isDark: boolean;
  toggleTheme: () => void;
  setTheme: (theme: Theme) => void;
}

// Each component keeps its own copy of the theme: a change made here reaches the page
// and the storage at once, while other mounted users keep theirs until they remount.
export function useTheme(): ThemeControls {
  const [theme, setThemeState] = useState<string>(readStoredTheme);
  const [systemDark, setSystemDark] = useState(() => systemDarkQuery()?.matches ?? false);

  useEffect(() => {
    const query = systemDarkQuery();
    if (!query) return;
    const onChange = (event: MediaQueryListEvent) => setSystemDark(event.matches);
    query.addEventListener('change', onChange);
    return () => query.removeEventListener('change', onChange);
  }, []);

  useEffect(() => {
    applyTheme(theme);
  }, [theme]);

  const toggleTheme = useCallback(() => setThemeState((current) => nextTheme(current)), []);
  const setTheme = useCallback((next: Theme) => setThemeState(next), []);

  return { theme, isDark: theme === 'dark' || (theme === 'system' && systemDark), toggleTheme, setTheme };
}

import { act, render, renderHook } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { useTheme } from '@/frame/useTheme';

// A controllable system preference: one query object shared by every user.
function installSystemPreference(dark: boolean) {
  const listeners = new Set<(e: { matches: boolean }) => void>();
  const query = {
    matches: dark,
    addEventListener: (_: string, l: (e: { matches: boolean }) => void) => listeners.add(l),
    removeEventListener: (_: string, l: (e: { matches: boolean }) => void) => listeners.delete(l),
  };
  window.matchMedia = vi.fn(() => query) as unknown as typeof window.matchMedia;
  return (nowDark: boolean) => {
    query.matches = nowDark;
    for (const l of listeners) l({ matches: nowDark });
  };
}

async function freshUseTheme() {
  vi.resetModules();
  return (await import('@/frame/useTheme')).useTheme;
}

describe('useTheme', () => {
  it('reads "system" when nothing is stored and leaves the attribute off', async () => {
    installSystemPreference(false);
    const { result } = renderHook(await freshUseTheme());
    expect(result.current.theme).toBe('system');
    expect(document.documentElement.hasAttribute('data-theme')).toBe(false);
    expect(localStorage.getItem('quelmora-theme')).toBe('system');
    expect(result.current.isDark).toBe(false);
  });

  it('under "system" follows the system preference as it changes', async () => {
    const setSystem = installSystemPreference(true);
    const { result } = renderHook(await freshUseTheme());
    expect(result.current.isDark).toBe(true);
    act(() => setSystem(false));
    expect(result.current.isDark).toBe(false);
  });

  it('"light" stays light while the system is dark', async () => {
    installSystemPreference(true);
    localStorage.setItem('quelmora-theme', 'light');
    const { result } = renderHook(await freshUseTheme());
    expect(result.current.isDark).toBe(false);
    expect(document.documentElement.getAttribute('data-theme')).toBe('light');
  });

  it('an unknown stored word is applied as it is, is not dark, and toggles to light', () => {
    localStorage.setItem('quelmora-theme', 'sepia');
    const { result } = renderHook(() => useTheme());
    expect(document.documentElement.getAttribute('data-theme')).toBe('sepia');
    expect(result.current.isDark).toBe(false);
    act(() => result.current.toggleTheme());
    expect(result.current.theme).toBe('light');
  });

  it('each component keeps its own copy until it is mounted again', () => {
    localStorage.setItem('quelmora-theme', 'light');
    const seen: Record<string, string> = {};
    function User({ name }: { name: string }) {
      const t = useTheme();
      seen[name] = t.theme;
      (window as unknown as Record<string, unknown>)[`theme_${name}`] = t;
      return null;
    }
    const { unmount } = render(
      <>
        <User name="sidebar" />
        <User name="settings" />
      </>,
    );
    const settings = (window as unknown as Record<string, ReturnType<typeof useTheme>>).theme_settings;
    act(() => settings.setTheme('dark'));
    expect(document.documentElement.getAttribute('data-theme')).toBe('dark');
    expect(localStorage.getItem('quelmora-theme')).toBe('dark');
    expect(seen).toEqual({ sidebar: 'light', settings: 'dark' });
    const sidebar = (window as unknown as Record<string, ReturnType<typeof useTheme>>).theme_sidebar;
    act(() => sidebar.toggleTheme());
    expect(seen.sidebar).toBe('dark');
    unmount();
    render(<User name="settings" />);
    expect(seen.settings).toBe('dark');
  });
});

import { act, fireEvent, render, renderHook, screen } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { TimeBox } from '@/day/TimeBox';
import { useDayStore } from '@/day/useDayStore';
import { Sidebar } from '@/frame/Sidebar';
import { toDateKey } from '@/shared/dates';
import { useTheme } from '@/shared/useTheme';
import { useViewStore } from '@/shared/useViewStore';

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
  return (await import('@/shared/useTheme')).useTheme;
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

  it('every user follows a switch made by any of them at once', () => {
    localStorage.setItem('quelmora-theme', 'light');
    const seen: Record<string, string> = {};
    const controls: Record<string, ReturnType<typeof useTheme>> = {};
    function User({ name }: { name: string }) {
      const t = useTheme();
      seen[name] = `${t.theme}/${t.isDark}`;
      controls[name] = t;
      return null;
    }
    render(
      <>
        <User name="sidebar" />
        <User name="settings" />
      </>,
    );
    act(() => controls.settings.setTheme('dark'));
    expect(document.documentElement.getAttribute('data-theme')).toBe('dark');
    expect(localStorage.getItem('quelmora-theme')).toBe('dark');
    expect(seen).toEqual({ sidebar: 'dark/true', settings: 'dark/true' });
    act(() => controls.sidebar.toggleTheme());
    expect(seen).toEqual({ sidebar: 'system/false', settings: 'system/false' });
  });

  it('the time box retints its blocks when the sidebar switches the theme', () => {
    localStorage.setItem('quelmora-theme', 'light');
    useViewStore.setState({ viewDate: new Date() });
    useDayStore.setState({
      dayKey: toDateKey(new Date()),
      loaded: true,
      timeBlocks: [{ id: 'b1', startSlot: 10, endSlot: 12, title: 'Sync', category: 'meeting' }],
    });
    const { container } = render(
      <>
        <Sidebar />
        <TimeBox />
      </>,
    );
    const tint = () => (container.querySelector('[data-block-id="b1"]') as HTMLElement).style.background;
    expect(tint()).toBe(cssColour('#F0997B33'));
    fireEvent.click(screen.getByLabelText('테마 전환'));
    expect(document.documentElement.getAttribute('data-theme')).toBe('dark');
    expect(tint()).toBe(cssColour('#F0997B55'));
  });
});

// The colour as the style object gives it back.
function cssColour(colour: string): string {
  const probe = document.createElement('div');
  probe.style.background = colour;
  return probe.style.background;
}

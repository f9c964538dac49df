import { act, fireEvent, render, screen } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { Sidebar } from '@/frame/Sidebar';
import { toDateKey } from '@/shared/dates';
import { privilegedAccessWord } from '@/shared/privilegedAccess';
import { useSettingsStore } from '@/shared/useSettingsStore';
import { useViewStore } from '@/shared/useViewStore';
import { emptyDay, installInvoke } from '../support/invoke';

const themeAttr = () => document.documentElement.getAttribute('data-theme');

describe('Sidebar', () => {
  it('has the logo, the five tabs with their labels and the three tools', () => {
    render(<Sidebar />);
    expect(screen.getByTitle('오늘로 이동').textContent).toBe('Q');
    const tabs = ['플래너', '보관함', '휴지통', '통계', '설정'].map((name) => screen.getByRole('button', { name }));
    expect(tabs.map((t) => t.className)).toEqual(['sidebar-btn active', 'sidebar-btn', 'sidebar-btn', 'sidebar-btn', 'sidebar-btn']);
    expect(screen.getByTitle('관리자 모드')).toBeTruthy();
    expect(screen.getByTitle('레이아웃 초기화')).toBeTruthy();
    expect(screen.getByTitle('테마 전환')).toBeTruthy();
  });

  it('a tab click switches the tab; "플래너" returns to today with today loaded', () => {
    const invoke = installInvoke(emptyDay());
    render(<Sidebar />);
    fireEvent.click(screen.getByRole('button', { name: '통계' }));
    expect(useViewStore.getState().tab).toBe('stats');
    expect(screen.getByRole('button', { name: '통계' }).className).toBe('sidebar-btn active');
    expect(invoke).not.toHaveBeenCalled();
    act(() => useViewStore.setState({ viewDate: new Date(2020, 0, 1) }));
    fireEvent.click(screen.getByRole('button', { name: '플래너' }));
    expect(useViewStore.getState().tab).toBe('planner');
    expect(toDateKey(useViewStore.getState().viewDate)).toBe(toDateKey(new Date()));
    expect(invoke.mock.calls.map((c) => c[0])).toEqual(['get_priorities', 'get_time_blocks']);
  });

  it('the logo goes to today', () => {
    installInvoke(emptyDay());
    useViewStore.setState({ tab: 'settings', viewDate: new Date(2020, 0, 1) });
    render(<Sidebar />);
    fireEvent.click(screen.getByTitle('오늘로 이동'));
    expect(useViewStore.getState().tab).toBe('planner');
  });

  it('cycles the theme light → dark → system → light', () => {
    localStorage.setItem('quelmora-theme', 'light');
    render(<Sidebar />);
    expect(themeAttr()).toBe('light');
    const button = screen.getByTitle('테마 전환');
    const seen: [string | null, string | null][] = [];
    for (let i = 0; i < 3; i++) {
      fireEvent.click(button);
      seen.push([themeAttr(), localStorage.getItem('quelmora-theme')]);
    }
    expect(seen).toEqual([
      ['dark', 'dark'],
      [null, 'system'],
      ['light', 'light'],
    ]);
  });

  it('shows a moon in light and a sun in dark', () => {
    localStorage.setItem('quelmora-theme', 'light');
    render(<Sidebar />);
    const button = screen.getByTitle('테마 전환');
    expect(button.querySelector('svg')!.getAttribute('class')).toContain('moon');
    fireEvent.click(button);
    expect(button.querySelector('svg')!.getAttribute('class')).toContain('sun');
  });

  it('layout reset puts the left column back to 260 px', () => {
    useSettingsStore.setState({ leftWidth: 420 });
    localStorage.setItem('quelmora-left-width', '420');
    render(<Sidebar />);
    fireEvent.click(screen.getByTitle('레이아웃 초기화'));
    expect(useSettingsStore.getState().leftWidth).toBe(260);
    expect(localStorage.getItem('quelmora-left-width')).toBeNull();
  });

  describe('privileged mode switch', () => {
    it('asks for the word; a cancelled prompt does nothing', () => {
      const prompt = vi.spyOn(window, 'prompt').mockReturnValue(null);
      const alert = vi.spyOn(window, 'alert').mockImplementation(() => {});
      render(<Sidebar />);
      fireEvent.click(screen.getByTitle('관리자 모드'));
      expect(prompt).toHaveBeenCalledWith('관리자 비밀번호를 입력하세요');
      expect(alert).not.toHaveBeenCalled();
      expect(useSettingsStore.getState().privilegedMode).toBe(false);
    });

    it.each(['', 'wrong', privilegedAccessWord.toUpperCase()])('answer %j shows the message box', (answer) => {
      vi.spyOn(window, 'prompt').mockReturnValue(answer);
      const alert = vi.spyOn(window, 'alert').mockImplementation(() => {});
      render(<Sidebar />);
      fireEvent.click(screen.getByTitle('관리자 모드'));
      expect(alert).toHaveBeenCalledWith('비밀번호가 올바르지 않습니다');
      expect(useSettingsStore.getState().privilegedMode).toBe(false);
    });

    it('the right word switches it on; the next click switches it off without asking', () => {
      const prompt = vi.spyOn(window, 'prompt').mockReturnValue(privilegedAccessWord);
      const alert = vi.spyOn(window, 'alert').mockImplementation(() => {});
      render(<Sidebar />);
      fireEvent.click(screen.getByTitle('관리자 모드'));
      expect(useSettingsStore.getState().privilegedMode).toBe(true);
      const on = screen.getByTitle('관리자 모드 해제');
      expect(on.style.color).toBe('var(--accent)');
      expect(on.querySelector('svg')!.getAttribute('class')).toContain('shield-off');
      fireEvent.click(on);
      expect(useSettingsStore.getState().privilegedMode).toBe(false);
      expect(prompt).toHaveBeenCalledTimes(1);
      expect(alert).not.toHaveBeenCalled();
      expect(document.body.textContent).not.toContain(privilegedAccessWord);
    });
  });
});

import { act, fireEvent, render, screen } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { SettingsView } from '@/settings/SettingsView';
import { useSettingsStore } from '@/shared/useSettingsStore';
import { installInvoke } from '../support/invoke';

const status = () => {
  const line = document.querySelector('[role="status"]');
  return line ? `${line.textContent}|${line.className}` : null;
};

const themeButton = () => screen.getByText(/모드 \(클릭하여 전환\)$/);

describe('SettingsView', () => {
  it('shows the six sections in order and the fixed shortcut list', () => {
    render(<SettingsView />);
    expect(Array.from(document.querySelectorAll('.section-title')).map((t) => t.textContent)).toEqual([
      '테마',
      '알림',
      '기본 카테고리',
      '가져오기',
      '내보내기',
      '키보드 단축키',
    ]);
    expect(Array.from(document.querySelectorAll('kbd.kbd')).map((k) => `${k.textContent}=${k.nextElementSibling!.textContent}`)).toEqual([
      'Ctrl+K=커맨드 팔레트',
      'Ctrl+N=새 타임블록',
      'Ctrl+T=오늘로 이동',
      'Ctrl+1/2/3=플래너/캘린더/통계',
      'Esc=모달 닫기',
    ]);
    expect(screen.getByText('현재 보고 있는 날짜에 회의 일정이 추가됩니다')).toBeTruthy();
    expect(status()).toBeNull();
  });

  it('cycles the theme light, dark, system, light and applies each at once', () => {
    localStorage.setItem('quelmora-theme', 'light');
    render(<SettingsView />);
    expect(themeButton().textContent).toBe('라이트 모드 (클릭하여 전환)');
    const seen: string[] = [];
    for (let i = 0; i < 3; i += 1) {
      fireEvent.click(themeButton());
      seen.push(`${themeButton().textContent}|${localStorage.getItem('quelmora-theme')}|${document.documentElement.getAttribute('data-theme')}`);
    }
    expect(seen).toEqual([
      '다크 모드 (클릭하여 전환)|dark|dark',
      '시스템 모드 (클릭하여 전환)|system|null',
      '라이트 모드 (클릭하여 전환)|light|light',
    ]);
  });

  it('names an unknown stored theme "시스템"', () => {
    localStorage.setItem('quelmora-theme', 'sepia');
    render(<SettingsView />);
    expect(themeButton().textContent).toBe('시스템 모드 (클릭하여 전환)');
  });

  it('switches the reminders from anywhere on their line', () => {
    render(<SettingsView />);
    const box = screen.getByRole('checkbox') as HTMLInputElement;
    expect(box.checked).toBe(true);
    fireEvent.click(screen.getByText('다음 일정 알림'));
    expect(box.checked).toBe(false);
    expect(useSettingsStore.getState().notificationsEnabled).toBe(false);
    expect(localStorage.getItem('quelmora-notifications')).toBe('false');
    fireEvent.click(box);
    expect(useSettingsStore.getState().notificationsEnabled).toBe(true);
    expect(screen.getByText('타임블록 시작 전 시스템 알림을 보냅니다')).toBeTruthy();
  });

  it('marks the default category and sets another on click', () => {
    render(<SettingsView />);
    const buttons = () => Array.from(document.querySelectorAll<HTMLElement>('[data-category]'));
    expect(buttons().map((b) => b.textContent)).toEqual(['업무', '회의', '개인', '학습', '건강', '기타']);
    const marked = () => buttons().filter((b) => b.style.background !== 'transparent').map((b) => b.dataset.category);
    expect(marked()).toEqual(['work']);
    // The colour followed by "33": the category's colour at an alpha of 0x33 (0.2).
    expect(buttons()[0].style.background).toBe('rgba(133, 183, 235, 0.2)');
    expect(buttons()[0].style.border).toBe('1px solid rgb(133, 183, 235)');
    expect(buttons()[1].style.border).toBe('1px solid transparent');
    fireEvent.click(screen.getByText('건강'));
    expect(useSettingsStore.getState().defaultCategory).toBe('health');
    expect(localStorage.getItem('quelmora-default-category')).toBe('health');
    expect(marked()).toEqual(['health']);
    act(() => useSettingsStore.setState({ defaultCategory: 'x' }));
    expect(marked()).toEqual([]);
    expect(screen.getByText('새 타임블록 생성 시 기본 카테고리')).toBeTruthy();
  });

  it('reports an export for three seconds in the success style', async () => {
    vi.useFakeTimers();
    installInvoke({ 'plugin:dialog|save': () => '/tmp/quelmora-backup.json', export_json: () => null });
    render(<SettingsView />);
    fireEvent.click(screen.getByText('JSON 백업'));
    await act(async () => {});
    expect(status()).toBe('JSON 내보내기 완료!|badge badge-success');
    act(() => vi.advanceTimersByTime(2999));
    expect(status()).not.toBeNull();
    act(() => vi.advanceTimersByTime(1));
    expect(status()).toBeNull();
  });

  it('shows each report where it can be seen without scrolling the view under the pointer', async () => {
    const scrolled: Array<string | null> = [];
    Element.prototype.scrollIntoView = function (this: Element) {
      scrolled.push(this.textContent);
    };
    try {
      installInvoke({ 'plugin:dialog|save': () => '/tmp/out', export_json: () => null, export_csv: () => null });
      render(<SettingsView />);
      fireEvent.click(screen.getByText('JSON 백업'));
      await act(async () => {});
      fireEvent.click(screen.getByText('CSV 내보내기'));
      await act(async () => {});
      expect(screen.getByRole('status').textContent).toBe('CSV 내보내기 완료!');
      expect(scrolled).toEqual([]);
      // Its cell stays at the bottom of the scrolling view while its place lies below it,
      // and lets clicks through to what it lies over.
      const cell = screen.getByRole('status').parentElement as HTMLElement;
      expect([cell.style.position, cell.style.bottom, cell.style.pointerEvents]).toEqual(['sticky', '0px', 'none']);
    } finally {
      delete (Element.prototype as Partial<Element>).scrollIntoView;
    }
  });

  it('lets the first report\'s timer clear a second one early', async () => {
    vi.useFakeTimers();
    installInvoke({
      'plugin:dialog|save': () => '/tmp/out',
      export_json: () => null,
      export_csv: () => Promise.reject('파일 저장 실패: Permission denied (os error 13)'),
    });
    render(<SettingsView />);
    fireEvent.click(screen.getByText('JSON 백업'));
    await act(async () => {});
    act(() => vi.advanceTimersByTime(2000));
    fireEvent.click(screen.getByText('CSV 내보내기'));
    await act(async () => {});
    expect(status()).toBe('내보내기 실패: 파일 저장 실패: Permission denied (os error 13)|badge badge-danger');
    act(() => vi.advanceTimersByTime(1000));
    expect(status()).toBeNull();
  });

  it('leaves the status line empty when either export dialog is cancelled', async () => {
    const invoke = installInvoke({ 'plugin:dialog|save': () => null });
    render(<SettingsView />);
    fireEvent.click(screen.getByText('JSON 백업'));
    fireEvent.click(screen.getByText('CSV 내보내기'));
    await act(async () => {});
    expect(invoke.mock.calls.map((c) => c[0])).toEqual(['plugin:dialog|save', 'plugin:dialog|save']);
    expect(status()).toBeNull();
  });

  it('imports from its button and reports the count', async () => {
    installInvoke({
      'plugin:dialog|open': () => '/tmp/cal.ics',
      import_ics: () => [
        { id: 'ics10', startSlot: 10, endSlot: 12, title: 'A', category: 'meeting' },
        { id: 'ics11', startSlot: 12, endSlot: 13, title: 'B', category: 'meeting' },
      ],
      save_time_block: () => null,
      get_priorities: () => [],
      get_time_blocks: () => [],
    });
    render(<SettingsView />);
    fireEvent.click(screen.getByText('Outlook .ics 파일에서 일정 가져오기'));
    await act(async () => {});
    expect(status()).toBe('2개 일정을 가져왔습니다!|badge badge-success');
  });
});

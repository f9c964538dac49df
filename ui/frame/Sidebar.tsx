import { Columns3, Moon, Shield, ShieldOff, Sun } from 'lucide-react';
import { goToday } from '../day/showDay';
import { useSettingsStore } from '../shared/useSettingsStore';
import { useTheme } from '../shared/useTheme';
import { useViewStore } from '../shared/useViewStore';
import { NAV_ITEMS } from './navItems';
import { switchPrivilegedMode } from './privilegedPrompt';

const logoTileStyle = {
  width: 32,
  height: 32,
  borderRadius: 'var(--radius-lg)',
  background: 'var(--accent)',
  color: '#fff',
  display: 'flex',
  alignItems: 'center',
  justifyContent: 'center',
  fontSize: 'var(--text-md)',
  fontWeight: 'var(--weight-semibold)',
} as const;

export function Sidebar() {
  const tab = useViewStore((s) => s.tab);
  const setTab = useViewStore((s) => s.setTab);
  const privilegedMode = useSettingsStore((s) => s.privilegedMode);
  const resetLayout = useSettingsStore((s) => s.resetLayout);
  const { isDark, toggleTheme } = useTheme();

  return (
    <aside className="app-sidebar">
      <div className="sidebar-logo" title="오늘로 이동" onClick={goToday}>
        <div style={logoTileStyle}>Q</div>
      </div>

      <nav className="sidebar-nav">
        {NAV_ITEMS.map(({ key, label, icon: Icon }) => (
          <button
            key={key}
            type="button"
            className={tab === key ? 'sidebar-btn active' : 'sidebar-btn'}
            title={label}
            aria-label={label}
            onClick={() => (key === 'planner' ? goToday() : setTab(key))}
          >
            <Icon size={18} />
          </button>
        ))}
      </nav>

      <div style={{ flex: 1 }} />

      <div className="sidebar-tools">
        <button
          type="button"
          className="sidebar-btn"
          title={privilegedMode ? '관리자 모드 해제' : '관리자 모드'}
          aria-label={privilegedMode ? '관리자 모드 해제' : '관리자 모드'}
          style={privilegedMode ? { color: 'var(--accent)', opacity: 1 } : undefined}
          onClick={switchPrivilegedMode}
        >
          {privilegedMode ? <ShieldOff size={16} /> : <Shield size={16} />}
        </button>
        <button type="button" className="sidebar-btn" title="레이아웃 초기화" aria-label="레이아웃 초기화" onClick={resetLayout}>
          <Columns3 size={16} />
        </button>
        <button type="button" className="sidebar-btn" title="테마 전환" aria-label="테마 전환" onClick={toggleTheme}>
          {isDark ? <Sun size={16} /> : <Moon size={16} />}
        </button>
      </div>
    </aside>
  );
}

import { useSettingsStore } from '../shared/useSettingsStore';

export function NotificationSwitch() {
  const enabled = useSettingsStore((s) => s.notificationsEnabled);
  const setEnabled = useSettingsStore((s) => s.setNotificationsEnabled);
  return (
    <>
      <label
        style={{
          display: 'flex',
          justifyContent: 'space-between',
          alignItems: 'center',
          cursor: 'pointer',
          fontSize: 'var(--text-base)',
        }}
      >
        <span>다음 일정 알림</span>
        <input
          type="checkbox"
          checked={enabled}
          onChange={(event) => setEnabled(event.target.checked)}
          style={{ width: 16, height: 16, accentColor: 'var(--accent)' }}
        />
      </label>
      <div style={{ fontSize: 'var(--text-xs)', color: 'var(--text-tertiary)', marginTop: 'var(--space-1)' }}>
        타임블록 시작 전 시스템 알림을 보냅니다
      </div>
    </>
  );
}

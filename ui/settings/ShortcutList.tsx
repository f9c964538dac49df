import { Fragment } from 'react';

// Only a reminder for the user: the keys themselves are handled by the global shortcuts.
const SHORTCUTS: readonly [keys: string, text: string][] = [
  ['Ctrl+K', '커맨드 팔레트'],
  ['Ctrl+N', '새 타임블록'],
  ['Ctrl+T', '오늘로 이동'],
  ['Ctrl+1/2/3', '플래너/캘린더/통계'],
  ['Esc', '모달 닫기'],
];

export function ShortcutList() {
  return (
    <div
      style={{
        display: 'grid',
        gridTemplateColumns: 'auto 1fr',
        rowGap: 'var(--space-2)',
        columnGap: 'var(--space-4)',
        alignItems: 'center',
        fontSize: 'var(--text-sm)',
        color: 'var(--text-secondary)',
      }}
    >
      {SHORTCUTS.map(([keys, text]) => (
        <Fragment key={keys}>
          <kbd className="kbd">{keys}</kbd>
          <span>{text}</span>
        </Fragment>
      ))}
    </div>
  );
}

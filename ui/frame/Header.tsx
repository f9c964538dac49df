import { useDayStore } from '../day/useDayStore';
import { formatHeaderDate, toDateKey, todayKey } from '../shared/dates';
import { useClock } from '../shared/useClock';
import { useIsEditable } from '../shared/useIsEditable';
import { useSettingsStore } from '../shared/useSettingsStore';
import { useViewStore } from '../shared/useViewStore';
import { headerBadges } from './headerBadges';
import { quoteOfTheDay } from './quotes';

const rowStyle = { display: 'flex', alignItems: 'center', gap: 'var(--space-3)' } as const;

export function Header() {
  const viewDate = useViewStore((s) => s.viewDate);
  const privilegedMode = useSettingsStore((s) => s.privilegedMode);
  const priorities = useDayStore((s) => s.priorities);
  const timeBlocks = useDayStore((s) => s.timeBlocks);
  const editable = useIsEditable();
  const { clockStr } = useClock();
  const quote = quoteOfTheDay();

  const badges = headerBadges({
    editable,
    privilegedMode,
    viewingToday: toDateKey(viewDate) === todayKey(),
    priorities,
    timeBlocks,
  });

  return (
    <header className="app-header">
      <div style={{ ...rowStyle, justifyContent: 'space-between' }}>
        <div style={rowStyle}>
          <span
            style={{
              fontSize: 'var(--text-lg)',
              fontWeight: 'var(--weight-semibold)',
              letterSpacing: '-0.025em',
              whiteSpace: 'nowrap',
            }}
          >
            {formatHeaderDate(viewDate)}
          </span>
          {badges.map((badge) => (
            <span key={badge.text} className={badge.className}>
              {badge.text}
            </span>
          ))}
        </div>
        <div style={rowStyle}>
          <span
            style={{
              fontSize: 'var(--text-xs)',
              color: 'var(--text-tertiary)',
              fontStyle: 'italic',
              whiteSpace: 'nowrap',
              overflow: 'hidden',
              textOverflow: 'ellipsis',
              maxWidth: 360,
            }}
          >
            “{quote.text}”
          </span>
          <span
            style={{
              fontSize: 'var(--text-clock)',
              fontWeight: 'var(--weight-medium)',
              fontFamily: 'var(--font-mono)',
              color: editable ? 'var(--text-primary)' : 'var(--text-tertiary)',
              whiteSpace: 'nowrap',
            }}
          >
            {clockStr}
          </span>
        </div>
      </div>
    </header>
  );
}

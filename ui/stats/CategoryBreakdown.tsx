import { categoryLook, hoursOf, sharePercent, type CategorySum } from './summary';

export function CategoryBreakdown({ sums, total }: { sums: readonly CategorySum[]; total: number }) {
  return (
    <div style={{ minWidth: 0 }}>
      <div className="section-title">카테고리별 시간 배분</div>
      <div className="section-card">
        <div
          style={{ display: 'flex', height: 24, borderRadius: 'var(--radius-xl)', overflow: 'hidden', marginBottom: 'var(--space-4)' }}
        >
          {sums.map(({ category, minutes }) => {
            const look = categoryLook(category);
            return (
              <div
                key={category}
                data-segment={category}
                title={`${look.label}: ${hoursOf(minutes)}h`}
                style={{
                  width: `${sharePercent(minutes, total)}%`,
                  minWidth: minutes > 0 ? 4 : 0,
                  background: look.color,
                }}
              />
            );
          })}
        </div>
        <div style={{ display: 'flex', flexDirection: 'column', gap: 'var(--space-2)' }}>
          {sums.map(({ category, minutes }) => {
            const look = categoryLook(category);
            return (
              <div
                key={category}
                data-legend={category}
                style={{ display: 'flex', alignItems: 'center', gap: 'var(--space-2)', fontSize: 'var(--text-sm)' }}
              >
                <span
                  data-swatch=""
                  style={{ width: 10, height: 10, borderRadius: 'var(--radius-sm)', background: look.color, flexShrink: 0 }}
                />
                <span
                  style={{
                    flex: 1,
                    minWidth: 0,
                    color: 'var(--text-secondary)',
                    whiteSpace: 'nowrap',
                    overflow: 'hidden',
                    textOverflow: 'ellipsis',
                  }}
                >
                  {look.label}
                </span>
                <span style={{ color: 'var(--text-tertiary)', fontFamily: 'var(--font-mono)', whiteSpace: 'nowrap' }}>
                  {hoursOf(minutes)}h
                </span>
              </div>
            );
          })}
        </div>
      </div>
    </div>
  );
}

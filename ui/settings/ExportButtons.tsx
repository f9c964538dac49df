import { exportBackup } from './dataExchange';
import type { Report } from './statusMessage';

export function ExportButtons({ report }: { report: Report }) {
  return (
    <div style={{ display: 'flex', gap: 'var(--space-2)' }}>
      <button type="button" className="planner-btn" style={{ flex: 1 }} onClick={() => void exportBackup('json', report)}>
        JSON 백업
      </button>
      <button type="button" className="planner-btn" style={{ flex: 1 }} onClick={() => void exportBackup('csv', report)}>
        CSV 내보내기
      </button>
    </div>
  );
}

import { Archive } from 'lucide-react';
import { commandClient } from '../client/commandClient';
import { reportOutcome } from '../shared/reportError';
import { LoadingRows, NoRows, RowList, titleStyle, useArchiveTrashRows } from './archiveTrashRows';

export function ArchiveView() {
  const { rows, loading, restore, remove } = useArchiveTrashRows(commandClient.getArchivedItems);

  return (
    <div>
      <div style={{ ...titleStyle, marginBottom: 'var(--space-4)' }}>
        <Archive size={20} />
        보관함
      </div>
      {loading ? (
        <LoadingRows />
      ) : rows.length === 0 ? (
        <NoRows text="보관된 항목이 없습니다" />
      ) : (
        <RowList
          rows={rows}
          detail={(row) => row.createdAt.slice(0, 10)}
          onRestore={(row) => reportOutcome('Failed to restore item:', restore(row))}
          onDelete={(row) => reportOutcome('Failed to delete item:', remove(row))}
        />
      )}
    </div>
  );
}

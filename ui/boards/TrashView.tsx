import { Trash2 } from 'lucide-react';
import { commandClient } from '../client/commandClient';
import { reportOutcome } from '../shared/reportError';
import { LoadingRows, NoRows, RowList, titleStyle, useArchiveTrashRows } from './archiveTrashRows';
import { trashDaysLeft } from './trashDaysLeft';

export function TrashView() {
  const { rows, loading, dropAll, restore, remove } = useArchiveTrashRows(commandClient.getTrashedItems);

  const empty = async () => {
    await commandClient.emptyTrash();
    dropAll();
  };

  return (
    <div>
      <div
        style={{
          display: 'flex',
          justifyContent: 'space-between',
          alignItems: 'center',
          marginBottom: 'var(--space-4)',
        }}
      >
        <div style={titleStyle}>
          <Trash2 size={20} />
          휴지통
        </div>
        {!loading && rows.length > 0 && (
          <button
            type="button"
            className="planner-btn"
            style={{ color: 'var(--text-danger)' }}
            onClick={() => reportOutcome('Failed to empty trash:', empty())}
          >
            휴지통 비우기
          </button>
        )}
      </div>
      <div style={{ fontSize: 'var(--text-xs)', color: 'var(--text-tertiary)', marginBottom: 'var(--space-4)' }}>
        삭제된 항목은 30일 후 자동으로 영구 삭제됩니다
      </div>
      {loading ? (
        <LoadingRows />
      ) : rows.length === 0 ? (
        <NoRows text="휴지통이 비어 있습니다" />
      ) : (
        <RowList
          rows={rows}
          detail={(row) => `${trashDaysLeft(row.deletedAt)}일 남음`}
          onRestore={(row) => reportOutcome('Failed to restore item:', restore(row))}
          onDelete={(row) => reportOutcome('Failed to delete item:', remove(row))}
        />
      )}
    </div>
  );
}

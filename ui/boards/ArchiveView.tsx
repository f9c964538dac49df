import { Archive } from 'lucide-react';
import { commandClient } from '../client/commandClient';
import type { ArchivedItem } from '../client/types';
import { LoadingRows, NoRows, RowList, titleStyle, useLeftBoardRows } from './leftBoardRows';
import { useItemsStore } from './useItemsStore';

export function ArchiveView() {
  const { rows, loading, dropRow } = useLeftBoardRows(commandClient.getArchivedItems);

  // Failures of these clicks are left to surface as rejections: the list and the boards
  // stay as they were.
  const restore = async (row: ArchivedItem) => {
    await commandClient.restoreItem(row.id, row.source);
    dropRow(row.id);
    await useItemsStore.getState().loadPersistentData();
  };

  const remove = async (row: ArchivedItem) => {
    await commandClient.permanentDeleteItem(row.id, row.source);
    dropRow(row.id);
  };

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
          onRestore={(row) => void restore(row)}
          onDelete={(row) => void remove(row)}
        />
      )}
    </div>
  );
}

import { Inbox, RotateCcw, Trash2 } from 'lucide-react';
import { useEffect, useState } from 'react';
import { commandClient } from '../client/commandClient';
import type { ArchivedItem } from '../client/types';
import { reportError } from '../shared/reportError';
import { useItemsStore } from './useItemsStore';

// The archive and the trash list the same rows from the core; each view loads its own
// list once per showing and then only removes from it.
export function useArchiveTrashRows(load: () => Promise<ArchivedItem[]>) {
  const [rows, setRows] = useState<ArchivedItem[]>([]);
  const [loading, setLoading] = useState(true);

  useEffect(() => {
    let shown = true;
    setLoading(true);
    load()
      .then((reply) => {
        if (shown) setRows(reply);
      })
      .catch((error: unknown) => {
        reportError(null, error);
      })
      .finally(() => {
        if (shown) setLoading(false);
      });
    return () => {
      shown = false;
    };
    // Loaded once for each showing of the view, never again while it stays shown.
  }, []);

  const dropRow = (id: string) => setRows((current) => current.filter((row) => row.id !== id));
  const dropAll = () => setRows([]);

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

  return { rows, loading, dropAll, restore, remove };
}

export const titleStyle = {
  display: 'flex',
  alignItems: 'center',
  gap: 'var(--space-2)',
  fontSize: 'var(--text-lg)',
  fontWeight: 'var(--weight-semibold)',
} as const;

const quietCentre = {
  textAlign: 'center',
  color: 'var(--text-tertiary)',
  padding: 'var(--space-10)',
} as const;

export function LoadingRows() {
  return <div style={quietCentre}>로딩 중...</div>;
}

export function NoRows({ text }: { text: string }) {
  return (
    <div style={quietCentre}>
      <Inbox size={36} style={{ opacity: 0.3, marginBottom: 'var(--space-2)' }} />
      <div>{text}</div>
    </div>
  );
}

export function sourceName(row: ArchivedItem): string {
  return row.source === 'brain_dump' ? 'Brain Dump' : 'Kanban';
}

interface RowListProps {
  rows: ArchivedItem[];
  detail: (row: ArchivedItem) => string;
  onRestore: (row: ArchivedItem) => void;
  onDelete: (row: ArchivedItem) => void;
}

export function RowList({ rows, detail, onRestore, onDelete }: RowListProps) {
  return (
    <div style={{ display: 'flex', flexDirection: 'column', gap: 'var(--space-2)' }}>
      {rows.map((row) => (
        <div
          key={row.id}
          className="section-card"
          style={{ display: 'flex', alignItems: 'center', gap: 'var(--space-3)', padding: 'var(--space-3) var(--space-4)' }}
        >
          <div style={{ flex: 1, minWidth: 0 }}>
            <div
              style={{
                fontWeight: 'var(--weight-medium)',
                whiteSpace: 'nowrap',
                overflow: 'hidden',
                textOverflow: 'ellipsis',
              }}
            >
              {row.text}
            </div>
            <div style={{ fontSize: 'var(--text-xs)', color: 'var(--text-tertiary)', marginTop: 'var(--space-0)' }}>
              {`${sourceName(row)} · ${detail(row)}`}
            </div>
          </div>
          <button
            type="button"
            className="planner-btn"
            style={{ display: 'flex', alignItems: 'center', gap: 'var(--space-1)' }}
            onClick={() => onRestore(row)}
          >
            <RotateCcw size={13} />
            복원
          </button>
          <button
            type="button"
            className="planner-btn"
            style={{ display: 'flex', alignItems: 'center', gap: 'var(--space-1)', color: 'var(--text-danger)' }}
            onClick={() => onDelete(row)}
          >
            <Trash2 size={13} />
            삭제
          </button>
        </div>
      ))}
    </div>
  );
}

import { Inbox, RotateCcw, Trash2 } from 'lucide-react';
import { useCallback, useEffect, useMemo, useState } from 'react';
import { commandClient } from '../client/commandClient';
import type { ArchivedItem } from '../client/types';
import { reportError } from '../shared/reportError';
import { useItemsStore } from './useItemsStore';
import { VirtualRows } from './VirtualRows';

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

// A row's height with the space below it, until it is measured.
const LEFT_ROW_ESTIMATE = 70;

const rowKey = (row: ArchivedItem) => row.id;

// The rows scroll with the view's nearest scrolling ancestor (the main area).
function scrollingAncestor(node: HTMLElement): HTMLElement {
  for (let parent = node.parentElement; parent; parent = parent.parentElement) {
    const overflow = getComputedStyle(parent).overflowY;
    if (overflow === 'auto' || overflow === 'scroll') return parent;
  }
  return document.documentElement;
}

export function RowList({ rows, detail, onRestore, onDelete }: RowListProps) {
  const [scroller, setScroller] = useState<HTMLElement | null>(null);
  const findScroller = useCallback((node: HTMLDivElement | null) => {
    if (node) setScroller(scrollingAncestor(node));
  }, []);
  const scrollRef = useMemo(() => ({ current: scroller }), [scroller]);

  return (
    <div ref={findScroller}>
      {scroller && (
        <VirtualRows
          items={rows}
          rowKey={rowKey}
          estimateSize={LEFT_ROW_ESTIMATE}
          scrollRef={scrollRef}
          renderRow={(row) => (
            <div style={{ paddingBottom: 'var(--space-2)' }}>
              <LeftRow row={row} detail={detail} onRestore={onRestore} onDelete={onDelete} />
            </div>
          )}
        />
      )}
    </div>
  );
}

function LeftRow({ row, detail, onRestore, onDelete }: Omit<RowListProps, 'rows'> & { row: ArchivedItem }) {
  return (
    <div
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
  );
}

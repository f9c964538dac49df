import { useDroppable } from '@dnd-kit/core';
import { ChevronLeft, ChevronRight, Inbox } from 'lucide-react';
import { useCallback, useState } from 'react';
import type { KanbanItem } from '../client/types';
import { useAfterFirstFrame } from '../shared/useAfterFirstFrame';
import { useSettingsStore } from '../shared/useSettingsStore';
import { columnItems } from './boardColumns';
import { CardList } from './CardList';
import { EditCardDialog, NewCardDialog } from './CardDialogs';
import { COLUMN_DROP_PREFIX } from './dragIdentity';
import { columnCountStyle, columnHeaderStyle, columnLabelStyle, DROP_OUTLINE } from './KanbanColumn';
import { BoardsLoaded } from './BoardsLoadFailure';
import { useItemsStore } from './useItemsStore';

const BACKLOG = 'backlog';

const listStyle = {
  flex: 1,
  minHeight: 40,
  overflowY: 'auto',
  borderRadius: 'var(--radius-lg)',
  padding: 'var(--space-1)',
} as const;

const emptyHint = (
  <div style={{ textAlign: 'center', color: 'var(--text-placeholder)', padding: 'var(--space-4) 0' }}>
    <Inbox size={24} style={{ opacity: 0.4 }} />
    <div style={{ fontSize: 'var(--text-xs)' }}>드래그하여 추가</div>
  </div>
);

// Always mounted, open or not: its list stays a drop target even while it sits just
// beyond the window's edge.
export function BacklogPanel() {
  const backlogOpen = useSettingsStore((s) => s.backlogOpen);
  const setBacklogOpen = useSettingsStore((s) => s.setBacklogOpen);
  const kanban = useItemsStore((s) => s.kanban);
  const backlog = columnItems(kanban, BACKLOG);
  const removeKanban = useItemsStore((s) => s.removeKanban);
  const onRemove = useCallback((id: string, column: string) => void removeKanban(id, column), [removeKanban]);
  const [openCard, setOpenCard] = useState<KanbanItem | null>(null);
  const [creating, setCreating] = useState(false);
  const { setNodeRef, isOver } = useDroppable({ id: `${COLUMN_DROP_PREFIX}${BACKLOG}`, data: { column: BACKLOG } });
  // Closed, the slide-out lies beyond the window's edge: its cards wait for the first
  // frame, which then shows the board sooner.
  const drawCards = useAfterFirstFrame() || backlogOpen;

  return (
    <>
      <button
        type="button"
        className={backlogOpen ? 'backlog-toggle shifted' : 'backlog-toggle'}
        title={backlogOpen ? 'Backlog 닫기' : 'Backlog 열기'}
        onClick={() => setBacklogOpen(!backlogOpen)}
      >
        {backlogOpen ? <ChevronRight size={14} /> : <ChevronLeft size={14} />}
        <span className="backlog-toggle-label">Backlog</span>
        {!backlogOpen && backlog.length > 0 && <span className="backlog-badge">{backlog.length}</span>}
      </button>
      <aside
        className={backlogOpen ? 'backlog-sidebar open' : 'backlog-sidebar'}
        style={{ display: 'flex', flexDirection: 'column', padding: 'var(--space-4) var(--space-3)' }}
      >
        <div style={columnHeaderStyle}>
          <span style={columnLabelStyle}>Backlog</span>
          <span style={columnCountStyle}>{backlog.length}</span>
        </div>
        <BoardsLoaded>
          <>
            <CardList
              columnKey={BACKLOG}
              cards={backlog}
              onRemove={onRemove}
              onOpen={setOpenCard}
              emptyHint={emptyHint}
              style={isOver ? { ...listStyle, ...DROP_OUTLINE } : listStyle}
              setDropNode={setNodeRef}
              drawCards={drawCards}
            />
            <button
              type="button"
              className="planner-btn"
              onClick={() => setCreating(true)}
              style={{ width: '100%', fontSize: 'var(--text-sm)', marginTop: 'var(--space-2)' }}
            >
              + 추가
            </button>
          </>
        </BoardsLoaded>
      </aside>
      {openCard && <EditCardDialog card={openCard} column={BACKLOG} onClose={() => setOpenCard(null)} />}
      {creating && <NewCardDialog column={BACKLOG} onClose={() => setCreating(false)} />}
    </>
  );
}

import { Kanban } from 'lucide-react';
import { useCallback, useState } from 'react';
import type { KanbanItem } from '../client/types';
import { KANBAN_COLUMNS, WORKFLOW_COLUMNS, columnItems, columnOfCard } from './boardColumns';
import { EditCardDialog, NewCardDialog } from './CardDialogs';
import { KanbanColumn } from './KanbanColumn';
import { BoardsLoaded } from './BoardsLoadFailure';
import { useItemsStore } from './useItemsStore';

export interface KanbanPanelProps {
  mode?: string;
}

export function KanbanPanel({ mode = 'workflow' }: KanbanPanelProps) {
  const kanban = useItemsStore((s) => s.kanban);
  const removeKanban = useItemsStore((s) => s.removeKanban);
  const [openCard, setOpenCard] = useState<KanbanItem | null>(null);
  const [newColumn, setNewColumn] = useState<string | null>(null);
  const onRemove = useCallback((id: string, key: string) => void removeKanban(id, key), [removeKanban]);

  const columns = mode === 'workflow' ? WORKFLOW_COLUMNS : KANBAN_COLUMNS;

  return (
    <div style={{ display: 'flex', flexDirection: 'column', height: '100%' }}>
      <div className="section-title">
        <Kanban size={12} style={{ marginRight: 4, position: 'relative', top: 1 }} />
        Kanban
      </div>
      <BoardsLoaded framed>
        <div className="kanban-board">
          {columns.map((column) => (
            <KanbanColumn
              key={column.key}
              columnKey={column.key}
              label={column.label}
              items={columnItems(kanban, column.key)}
              onRemove={onRemove}
              onAddNew={setNewColumn}
              onOpen={setOpenCard}
            />
          ))}
        </div>
      </BoardsLoaded>
      {openCard && (
        <EditCardDialog card={openCard} column={columnOfCard(kanban, openCard)} onClose={() => setOpenCard(null)} />
      )}
      {newColumn !== null && <NewCardDialog column={newColumn} onClose={() => setNewColumn(null)} />}
    </div>
  );
}

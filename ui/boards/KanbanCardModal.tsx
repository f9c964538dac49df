import type { KanbanItem } from '../client/types';
import { ItemDialog } from './ItemDialog';
import { useItemsStore } from './useItemsStore';

export interface KanbanCardModalProps {
  item: KanbanItem | null;
  currentColumn: string;
  onClose: () => void;
  onSave: (id: string, text: string, description: string) => void;
  // Answers null once the card is added, else the failure; the dialog closes itself on null.
  onCreate?: (text: string, description: string, column: string, attachments: string) => Promise<string | null>;
  onDelete: (id: string, column: string) => void;
  onArchive: (id: string, column: string) => void;
}

const actionStyle = { fontSize: 'var(--text-sm)' };

export function KanbanCardModal({ item, currentColumn, onClose, onSave, onCreate, onDelete, onArchive }: KanbanCardModalProps) {
  const storeAttachments = useItemsStore((s) => s.storeKanbanAttachments);
  const actions = item && (
    <>
      <button
        type="button"
        className="planner-btn"
        style={actionStyle}
        onClick={() => {
          onArchive(item.id, currentColumn);
          onClose();
        }}
      >
        보관
      </button>
      <button
        type="button"
        className="planner-btn"
        style={{ ...actionStyle, color: 'var(--text-danger)' }}
        onClick={() => {
          onDelete(item.id, currentColumn);
          onClose();
        }}
      >
        휴지통
      </button>
    </>
  );

  return (
    <ItemDialog
      variant="kanban"
      isNew={item === null}
      titlePlaceholder="카드 제목"
      initialTitle={item?.text ?? ''}
      initialDescription={item?.description ?? ''}
      initialAttachments={item ? item.attachments : '[]'}
      storeAttachments={item ? (list) => storeAttachments(item.id, list) : undefined}
      actions={actions}
      onClose={onClose}
      onSubmit={(text, description, attachments) => {
        if (item) onSave(item.id, text, description);
        else return onCreate?.(text, description, currentColumn, attachments);
      }}
    />
  );
}

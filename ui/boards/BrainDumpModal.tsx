import type { BrainDumpItem } from '../client/types';
import { ItemDialog } from './ItemDialog';
import { useItemsStore } from './useItemsStore';

export interface BrainDumpModalProps {
  item: BrainDumpItem | null;
  onClose: () => void;
  onSave: (text: string, description: string) => void;
  // Answers null once the note is added, else the failure; the dialog closes itself on null.
  onCreate?: (text: string, description: string, attachments: string) => Promise<string | null>;
  onToggle?: () => void;
  onToKanban?: () => void;
  onRemove?: () => void;
  onArchive?: () => void;
}

const actionStyle = { fontSize: 'var(--text-sm)' };

export function BrainDumpModal({ item, onClose, onSave, onCreate, onToggle, onToKanban, onRemove, onArchive }: BrainDumpModalProps) {
  const storeAttachments = useItemsStore((s) => s.storeBrainDumpAttachments);
  const actions = item && (
    <>
      {onToggle && (
        <button type="button" className="planner-btn" style={actionStyle} onClick={onToggle}>
          {item.done ? '미완료로' : '완료로'}
        </button>
      )}
      {onToKanban && (
        <button type="button" className="planner-btn" style={actionStyle} onClick={onToKanban}>
          칸반 이동
        </button>
      )}
      {onArchive && (
        <button type="button" className="planner-btn" style={actionStyle} onClick={onArchive}>
          보관
        </button>
      )}
      {onRemove && (
        <button
          type="button"
          className="planner-btn"
          style={{ ...actionStyle, color: 'var(--text-danger)' }}
          onClick={onRemove}
        >
          휴지통
        </button>
      )}
    </>
  );

  return (
    <ItemDialog
      variant="brain-dump"
      isNew={item === null}
      heading={item ? '아이디어 상세' : '새 아이디어'}
      titlePlaceholder="아이디어 제목"
      initialTitle={item?.text ?? ''}
      initialDescription={item?.description ?? ''}
      initialAttachments={item ? item.attachments : '[]'}
      storeAttachments={item ? (list) => storeAttachments(item.id, list) : undefined}
      actions={actions}
      onClose={onClose}
      onSubmit={(text, description, attachments) => {
        if (item) onSave(text, description);
        else return onCreate?.(text, description, attachments);
      }}
    />
  );
}

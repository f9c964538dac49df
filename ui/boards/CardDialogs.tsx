import type { KanbanItem } from '../client/types';
import { KanbanCardModal } from './KanbanCardModal';
import { useItemsStore } from './useItemsStore';

const doNothing = () => {};

export interface EditCardDialogProps {
  card: KanbanItem;
  column: string;
  onClose: () => void;
}

// An existing card's dialog: saving, deleting and archiving go to the store and close it.
export function EditCardDialog({ card, column, onClose }: EditCardDialogProps) {
  const updateKanban = useItemsStore((s) => s.updateKanban);
  const removeKanban = useItemsStore((s) => s.removeKanban);
  const archiveKanban = useItemsStore((s) => s.archiveKanban);
  return (
    <KanbanCardModal
      key={card.id}
      item={card}
      currentColumn={column}
      onClose={onClose}
      onSave={(id, text, description) => {
        void updateKanban(id, text, description);
        onClose();
      }}
      onDelete={(id, from) => {
        void removeKanban(id, from);
        onClose();
      }}
      onArchive={(id, from) => {
        void archiveKanban(id, from);
        onClose();
      }}
    />
  );
}

export interface NewCardDialogProps {
  column: string;
  onClose: () => void;
}

// The dialog of a card to be added, opened on `column`. It stays open until the card is
// stored, so a failed add keeps what was typed.
export function NewCardDialog({ column, onClose }: NewCardDialogProps) {
  const addKanban = useItemsStore((s) => s.addKanban);
  return (
    <KanbanCardModal
      item={null}
      currentColumn={column}
      onClose={onClose}
      onSave={doNothing}
      onDelete={doNothing}
      onArchive={doNothing}
      onCreate={(text, description, chosen, attachments) => addKanban(text, chosen, description, attachments)}
    />
  );
}

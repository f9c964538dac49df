import { useDroppable } from '@dnd-kit/core';
import { Inbox, Lightbulb } from 'lucide-react';
import { useCallback, useState } from 'react';
import type { BrainDumpItem } from '../client/types';
import { AddButton } from '../shared/AddButton';
import { useIsEditable } from '../shared/useIsEditable';
import { BrainDumpModal } from './BrainDumpModal';
import { BrainDumpRow } from './BrainDumpRow';
import { BRAIN_DUMP_DROP_ID, noteIdOfDrag } from './dragIdentity';
import { useDraggedId } from './draggedId';
import { DROP_OUTLINE } from './KanbanColumn';
import { useScrollingDropTarget, VirtualRows } from './VirtualRows';
import { BoardsLoaded } from './BoardsLoadFailure';
import { useItemsStore } from './useItemsStore';

const doNothing = () => {};

// A note row's height until it is measured.
const NOTE_ROW_ESTIMATE = 34;

const noteKey = (note: BrainDumpItem) => note.id;

// The notes belong to no day: only the add button follows the viewed day's editability.
export function BrainDumpPanel() {
  const brainDump = useItemsStore((s) => s.brainDump);
  const addBrainDump = useItemsStore((s) => s.addBrainDump);
  const updateBrainDump = useItemsStore((s) => s.updateBrainDump);
  const toggleBrainDump = useItemsStore((s) => s.toggleBrainDump);
  const removeBrainDump = useItemsStore((s) => s.removeBrainDump);
  const archiveBrainDump = useItemsStore((s) => s.archiveBrainDump);
  const brainDumpToKanban = useItemsStore((s) => s.brainDumpToKanban);
  const editable = useIsEditable();
  const [openNote, setOpenNote] = useState<BrainDumpItem | null>(null);
  const [creating, setCreating] = useState(false);
  const { setNodeRef, isOver } = useDroppable({ id: BRAIN_DUMP_DROP_ID, data: { type: 'brain-dump-zone' } });
  const { scrollRef, setRef: setCardRef } = useScrollingDropTarget(setNodeRef);
  const draggedId = useDraggedId();
  const draggedNote = noteIdOfDrag(draggedId);

  const onToggle = useCallback((id: string) => void toggleBrainDump(id), [toggleBrainDump]);
  const onRemove = useCallback((id: string) => void removeBrainDump(id), [removeBrainDump]);
  const onToKanban = useCallback((id: string) => void brainDumpToKanban(id), [brainDumpToKanban]);

  const closeNote = () => setOpenNote(null);

  return (
    <div>
      <div className="section-title">
        <Lightbulb size={12} style={{ marginRight: 4, position: 'relative', top: 1 }} />
        Brain dump
      </div>
      <div
        ref={setCardRef}
        className="section-card"
        data-brain-dump-drop=""
        style={{ maxHeight: 380, overflowY: 'auto', ...(isOver ? DROP_OUTLINE : {}) }}
      >
        <BoardsLoaded>
          <>
            {brainDump.length === 0 && !editable && (
              <div style={{ textAlign: 'center', padding: 'var(--space-4) 0', color: 'var(--text-tertiary)' }}>
                <Inbox size={28} style={{ opacity: 0.3, marginBottom: 'var(--space-1)' }} />
                <div style={{ fontSize: 'var(--text-sm)' }}>아이디어가 없습니다</div>
              </div>
            )}
            <VirtualRows
              items={brainDump}
              rowKey={noteKey}
              estimateSize={NOTE_ROW_ESTIMATE}
              scrollRef={scrollRef}
              keepKey={draggedNote}
              renderRow={(note) => (
                <BrainDumpRow
                  item={note}
                  onToggle={onToggle}
                  onRemove={onRemove}
                  onToKanban={onToKanban}
                  onOpen={setOpenNote}
                />
              )}
            />
            {editable && (
              <AddButton onClick={() => setCreating(true)} />
            )}
          </>
        </BoardsLoaded>
      </div>
      {openNote && (
        <BrainDumpModal
          key={openNote.id}
          item={openNote}
          onClose={closeNote}
          onSave={(text, description) => {
            void updateBrainDump(openNote.id, text, description);
            closeNote();
          }}
          onToggle={() => {
            void toggleBrainDump(openNote.id);
            closeNote();
          }}
          onToKanban={() => {
            void brainDumpToKanban(openNote.id);
            closeNote();
          }}
          onRemove={() => {
            void removeBrainDump(openNote.id);
            closeNote();
          }}
          onArchive={() => {
            void archiveBrainDump(openNote.id);
            closeNote();
          }}
        />
      )}
      {creating && (
        <BrainDumpModal
          item={null}
          onClose={() => setCreating(false)}
          onSave={doNothing}
          onCreate={(text, description, attachments) => addBrainDump(text, description, attachments)}
        />
      )}
    </div>
  );
}

import { SortableContext, verticalListSortingStrategy } from '@dnd-kit/sortable';
import { useMemo, type CSSProperties, type ReactNode } from 'react';
import type { KanbanItem } from '../client/types';
import { useDraggedId } from './draggedId';
import { dropClip } from './dropTargeting';
import { KanbanCard } from './KanbanCard';
import { useScrollingDropTarget, VirtualRows } from './VirtualRows';

// A card's height with the space below it, until it is measured.
const CARD_ROW_ESTIMATE = 52;

const NO_CARDS: KanbanItem[] = [];

const cardKey = (card: KanbanItem) => card.id;

const notADropTarget = () => {};

export interface CardListProps {
  columnKey: string;
  cards: KanbanItem[];
  onRemove: (id: string, column: string) => void;
  onOpen: (item: KanbanItem) => void;
  // Shown instead of the cards while the column has none.
  emptyHint: ReactNode;
  // The scroll area's size and look.
  style: CSSProperties;
  // Given when the scroll area is itself the column's drop target.
  setDropNode?: (node: HTMLElement | null) => void;
  // False while the cards need not be drawn yet; the scroll area keeps its place.
  drawCards?: boolean;
}

// The scrolling, sortable list of one column's cards, drawing only those in view and the
// one being dragged.
export function CardList({ columnKey, cards, onRemove, onOpen, emptyHint, style, setDropNode, drawCards = true }: CardListProps) {
  const { scrollRef, setRef } = useScrollingDropTarget(setDropNode ?? notADropTarget);
  const draggedId = useDraggedId();
  const ids = useMemo(() => cards.map(cardKey), [cards]);

  return (
    <div ref={setRef} data-card-list={columnKey} {...dropClip} style={style}>
      <SortableContext items={ids} strategy={verticalListSortingStrategy}>
        {cards.length === 0 ? (
          emptyHint
        ) : (
          <VirtualRows
            items={drawCards ? cards : NO_CARDS}
            rowKey={cardKey}
            estimateSize={CARD_ROW_ESTIMATE}
            scrollRef={scrollRef}
            keepKey={draggedId}
            renderRow={(card, _index, inView) => (
              <KanbanCard item={card} columnKey={columnKey} onRemove={onRemove} onOpen={onOpen} target={inView} />
            )}
          />
        )}
      </SortableContext>
    </div>
  );
}

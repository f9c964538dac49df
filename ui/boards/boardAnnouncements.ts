import type { Announcements } from '@dnd-kit/core';
import { dragAnnouncements, quoted, type Named } from '../shared/dragAnnouncements';
import { KANBAN_COLUMNS } from './boardColumns';
import { dragIdentity } from './dragIdentity';
import type { DropAction } from './dragRouting';

function columnName(key: string): string {
  const column = KANBAN_COLUMNS.find((c) => c.key === key);
  return `${column ? column.label : key} 열`;
}

const BRAIN_DUMP_NAME = '브레인덤프';

// Board elements: notes and cards by their text, columns by their label, and the brain
// dump card by its title.
export function boardElementName(element: Named): string {
  const named = dragIdentity(element);
  switch (named?.kind) {
    case 'note':
      return `아이디어 ${quoted(named.item.text)}`;
    case 'card':
      return `카드 ${quoted(named.item.text)}`;
    case 'brain-dump':
      return BRAIN_DUMP_NAME;
    case 'column':
      return columnName(named.column);
    default:
      return '항목';
  }
}

// The end of a drag is told by the drop itself (`dropAnnouncement`), once it knows where
// the item went: the target under the pointer is not always where the item lands.
export const boardAnnouncements: Announcements = {
  ...dragAnnouncements(boardElementName),
  onDragEnd: () => undefined,
};

function placeOf(action: DropAction): string {
  switch (action.kind) {
    case 'to-brain-dump':
      return BRAIN_DUMP_NAME;
    case 'move':
      return columnName(action.to);
    default:
      return columnName(action.column);
  }
}

// `outside`: let go over no target or one that takes nothing; `unchanged`: over a target
// that leaves the item where it was.
export type DropOutcome =
  | { kind: 'outside' }
  | { kind: 'unchanged' }
  | { kind: 'moved'; action: DropAction }
  | { kind: 'failed'; action: DropAction };

// What a screen reader hears when an item is let go: where it really went (a move to
// another column or board ends at its end, a reordering at its new position), or that it
// could not be moved.
export function dropAnnouncement(dragged: Named, outcome: DropOutcome): string {
  const name = boardElementName(dragged);
  switch (outcome.kind) {
    case 'outside':
      return `${name}, 놓을 곳 밖에서 끌기 끝.`;
    case 'unchanged':
      return `${name}, 제자리에 그대로 둠.`;
    case 'failed':
      return `${name}, ${placeOf(outcome.action)}로 옮기지 못함.`;
  }
  const { action } = outcome;
  if (action.kind !== 'reorder') return `${name}, ${placeOf(action)} 끝에 놓음.`;
  const position = action.list.findIndex((card) => card.id === String(dragged.id)) + 1;
  return `${name}, ${placeOf(action)} ${position}번째에 놓음.`;
}

import { describe, expect, it } from 'vitest';
import { dragIdentity, noteDragId, noteIdOfDrag, type DragElement } from '@/boards/dragIdentity';
import { card, note } from './boardFixtures';

const el = (id: string, data?: Record<string, unknown>): DragElement => ({ id, data: { current: data } });

describe('what a drag element stands for', () => {
  it.each([
    ['a note by its data', el('bd-n1', { type: 'brain-dump', item: note('n1') }), { kind: 'note', item: note('n1') }],
    ['a card with the column it is shown in', el('c1', { type: 'kanban', column: 'review', item: card('c1', 'done') }), { kind: 'card', item: card('c1', 'done'), column: 'review' }],
    ['the brain dump by its data', el('anything', { type: 'brain-dump-zone' }), { kind: 'brain-dump' }],
    ['the brain dump by its id alone', el('brain-dump-drop'), { kind: 'brain-dump' }],
    ['a column by its data', el('column-done', { column: 'done' }), { kind: 'column', column: 'done' }],
    ['a column by its id alone', el('column-inProgress'), { kind: 'column', column: 'inProgress' }],
    ['a note id without its data', el('bd-n1'), null],
    ['anything else', el('x', { type: 'other' }), null],
  ])('%s', (_case, element, expected) => {
    expect(dragIdentity(element)).toEqual(expected);
  });

  it('gives nothing for no element', () => {
    expect(dragIdentity(null)).toBeNull();
  });

  it.each([
    ['a note dragged', noteDragId('n1'), 'n1'],
    ['a card dragged', 'c1', null],
    ['nothing dragged', null, null],
  ])('reads the note of a drag id: %s', (_case, dragId, expected) => {
    expect(noteIdOfDrag(dragId)).toBe(expected);
  });
});

import { DndContext } from '@dnd-kit/core';
import { act, fireEvent, render, screen } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { ArchiveView } from '@/boards/ArchiveView';
import { BacklogPanel } from '@/boards/BacklogPanel';
import { BrainDumpPanel } from '@/boards/BrainDumpPanel';
import { KanbanPanel } from '@/boards/KanbanPanel';
import { TrashView } from '@/boards/TrashView';
import { Planner } from '@/frame/Planner';
import { useItemsStore } from '@/boards/useItemsStore';
import { useSettingsStore } from '@/shared/useSettingsStore';
import type { ArchivedItem } from '@/client/types';
import { installInvoke } from '../support/invoke';
import { card, note } from './boardFixtures';

const MANY = 5000;
// However long the list, no more rows than fit a tall scroll area and its margins.
const BOUND = 40;

const ids = (prefix: string) => Array.from({ length: MANY }, (_, i) => `${prefix}${i}`);

function scrollTo(element: HTMLElement, top: number) {
  element.scrollTop = top;
  fireEvent.scroll(element);
}

// Resolves once the frame after the current one has been drawn.
const afterFirstFrame = () => new Promise<void>((resolve) => requestAnimationFrame(() => setTimeout(resolve, 10)));

const heightOf = (list: Element) => parseFloat((list as HTMLElement).style.height);

describe('long lists draw only the rows in view', () => {
  it('a kanban column of 5,000 cards draws a bounded window, as tall as every card, and scrolls to later cards', () => {
    useItemsStore.setState({ kanban: { backlog: [], ready: ids('r').map((id) => card(id, 'ready')), inProgress: [], review: [], done: [] } });
    render(<DndContext><KanbanPanel /></DndContext>);
    const column = document.querySelector('.kanban-col[data-column="ready"]')!;
    const drawn = column.querySelectorAll('.kanban-item');
    expect(drawn.length).toBeGreaterThan(5);
    expect(drawn.length).toBeLessThan(BOUND);
    expect(drawn[0].textContent).toBe('card r0');
    expect(column.textContent).toContain(String(MANY));
    expect(heightOf(column.querySelector('[data-virtual-rows]')!)).toBeGreaterThan(MANY * 30);

    const list = column.querySelector<HTMLElement>('[data-card-list]')!;
    act(() => scrollTo(list, heightOf(column.querySelector('[data-virtual-rows]')!) / 2));
    const after = [...column.querySelectorAll('.kanban-item')].map((el) => el.textContent);
    expect(after.length).toBeLessThan(BOUND);
    expect(after).not.toContain('card r0');
    expect(after).toContain(`card r${MANY / 2}`);
  });

  it('the backlog slide-out and the brain dump draw a bounded window of 5,000', async () => {
    useItemsStore.setState({
      brainDump: ids('n').map((id) => note(id)),
      kanban: { backlog: ids('b').map((id) => card(id, 'backlog')), ready: [], inProgress: [], review: [], done: [] },
    });
    render(<DndContext><BacklogPanel /><BrainDumpPanel /></DndContext>);
    await act(afterFirstFrame);
    const backlogCards = document.querySelectorAll('.backlog-sidebar .kanban-item');
    expect(backlogCards.length).toBeGreaterThan(5);
    expect(backlogCards.length).toBeLessThan(BOUND);
    const notes = document.querySelectorAll('[data-brain-dump-id]');
    expect(notes.length).toBeGreaterThan(5);
    expect(notes.length).toBeLessThan(BOUND);
    expect(screen.getByText('note n0')).toBeTruthy();
  });

  it('rows out of view beyond the first two wait until the first frame is on screen', async () => {
    useItemsStore.setState({ kanban: { backlog: [], ready: ids('r').map((id) => card(id, 'ready')), inProgress: [], review: [], done: [] } });
    render(<DndContext><KanbanPanel /></DndContext>);
    const drawn = () => document.querySelectorAll('.kanban-col[data-column="ready"] .kanban-item').length;
    // The fallback view of 600 px holds 12 cards of the estimated 52 px.
    expect(drawn()).toBe(12 + 2);
    await act(afterFirstFrame);
    expect(drawn()).toBe(12 + 6);
  });

  it.each([
    ['closed, beyond the window\'s edge, draws no card', false, 0],
    ['open draws its view and two more', true, 12 + 2],
  ] as const)('until its first frame, the backlog slide-out %s', async (_name, open, first) => {
    useSettingsStore.setState({ backlogOpen: open });
    useItemsStore.setState({ kanban: { backlog: ids('b').map((id) => card(id, 'backlog')), ready: [], inProgress: [], review: [], done: [] } });
    render(<DndContext><BacklogPanel /></DndContext>);
    const drawn = () => document.querySelectorAll('.backlog-sidebar .kanban-item').length;
    expect(drawn()).toBe(first);
    expect(document.querySelector('.backlog-sidebar')!.textContent).toContain(String(MANY));
    await act(afterFirstFrame);
    expect(drawn()).toBe(12 + 6);
  });

  const rows = (): ArchivedItem[] =>
    ids('a').map((id) => ({
      id, text: `row ${id}`, description: '', source: 'kanban', status: 'archived', deletedAt: null, createdAt: '2026-03-07 00:00:00',
    }));

  it.each([
    ['archive', ArchiveView, 'get_archived_items'],
    ['trash', TrashView, 'get_trashed_items'],
  ] as const)('the %s view draws a bounded window of 5,000 rows', async (_name, View, command) => {
    installInvoke({ [command]: () => rows() });
    render(<View />);
    await act(async () => {});
    const drawn = document.querySelectorAll('.section-card');
    expect(drawn.length).toBeGreaterThan(5);
    expect(drawn.length).toBeLessThan(BOUND);
    expect(screen.getByText('row a0')).toBeTruthy();
  });
});

const pointer = (type: string, x: number, y: number) =>
  new PointerEvent(type, { bubbles: true, cancelable: true, button: 0, isPrimary: true, clientX: x, clientY: y });

describe('the row being dragged stays drawn while its list scrolls it out of view', () => {
  const board = { backlog: ids('b').map((id) => card(id, 'backlog')), ready: ids('r').map((id) => card(id, 'ready')), inProgress: [], review: [], done: [] };

  it.each([
    ['a kanban column', '.kanban-col[data-column="ready"] [data-card-list]', '[data-kanban-id="r3"]', '[data-kanban-id="r4"]'],
    ['the backlog slide-out', '.backlog-sidebar [data-card-list]', '[data-kanban-id="b3"]', '[data-kanban-id="b4"]'],
    ['the brain dump', '[data-brain-dump-drop]', '[data-brain-dump-id="n3"]', '[data-brain-dump-id="n4"]'],
  ])('in %s', (_name, listSelector, draggedSelector, neighbourSelector) => {
    useSettingsStore.setState({ backlogOpen: true });
    useItemsStore.setState({ brainDump: ids('n').map((id) => note(id)), kanban: board });
    render(<Planner />);
    const list = document.querySelector<HTMLElement>(listSelector)!;
    const dragged = list.querySelector(draggedSelector)!;
    act(() => {
      dragged.dispatchEvent(pointer('pointerdown', 10, 10));
    });
    act(() => {
      document.dispatchEvent(pointer('pointermove', 30, 30));
    });
    act(() => scrollTo(list, heightOf(list.querySelector('[data-virtual-rows]')!) / 2));

    expect(list.querySelector(neighbourSelector)).toBeNull();
    expect(list.querySelector(draggedSelector)).not.toBeNull();

    // Cancelled, the drag lets the row go with the others.
    act(() => {
      document.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', code: 'Escape', bubbles: true }));
    });
    expect(list.querySelector(draggedSelector)).toBeNull();
  });
});

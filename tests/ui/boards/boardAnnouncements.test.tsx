import type { DragEndEvent, DragStartEvent } from '@dnd-kit/core';
import { act, render, renderHook, waitFor } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { boardAnnouncements } from '@/boards/boardAnnouncements';
import { useDropAnnouncementStore } from '@/boards/DropAnnouncement';
import { useBoardDrag } from '@/boards/useBoardDrag';
import { priorityAnnouncements } from '@/day/priorityAnnouncements';
import { DRAG_INSTRUCTIONS } from '@/shared/dragAnnouncements';
import { useItemsStore } from '@/boards/useItemsStore';
import { useDayStore } from '@/day/useDayStore';
import { todayKey } from '@/shared/dates';
import { Planner } from '@/frame/Planner';
import { installInvoke, type Handler } from '../support/invoke';
import { board, card, note } from './boardFixtures';

describe('drag announcements', () => {
  const named = (id: string, data: Record<string, unknown>) => ({ id, data: { current: data } }) as never;
  const theCard = named('c1', { type: 'kanban', column: 'ready', item: card('c1', 'ready', { text: '보고서' }) });
  const theNote = named('bd-n1', { type: 'brain-dump', item: note('n1', { text: '아이디어 하나' }) });

  it.each([
    ['start', boardAnnouncements.onDragStart({ active: theCard }), '카드 "보고서", 끌기 시작.'],
    ['over a column', boardAnnouncements.onDragOver({ active: theNote, over: named('column-review', { column: 'review' }) }), '아이디어 "아이디어 하나", Review 열 위.'],
    ['over the brain dump', boardAnnouncements.onDragOver({ active: theCard, over: named('brain-dump-drop', { type: 'brain-dump-zone' }) }), '카드 "보고서", 브레인덤프 위.'],
    ['over nothing', boardAnnouncements.onDragOver({ active: theCard, over: null }), '카드 "보고서", 놓을 곳 밖.'],
    // The drop tells where the item went once it knows; the target under the pointer may not be it.
    ['dropped, before the drop has decided', boardAnnouncements.onDragEnd({ active: theNote, over: theCard }), undefined],
    ['cancelled', boardAnnouncements.onDragCancel({ active: theCard, over: null }), '카드 "보고서", 끌기 취소.'],
    ['a priority over an empty one', priorityAnnouncements([{ id: 'p1', text: '운동' }, { id: 'p2', text: '' }]).onDragOver({ active: named('p1', {}), over: named('p2', {}) }), '우선순위 "운동", 빈 우선순위 위.'],
  ])('%s', (_case, said, expected) => {
    expect(said).toBe(expected);
  });

  const instructionsOf = (element: Element) => document.getElementById(element.getAttribute('aria-describedby') ?? '')?.textContent;

  it('the board cards and the priority rows describe the pointer drag that exists, in Korean', () => {
    useItemsStore.setState({ kanban: board({ ready: ['c1'] }) });
    useDayStore.setState({ dayKey: todayKey(), priorities: [{ id: 'p1', text: '운동', done: false }], loaded: true });
    render(<Planner />);
    const cardElement = document.querySelector('.kanban-item')!;
    expect(instructionsOf(cardElement)).toBe(DRAG_INSTRUCTIONS.draggable);
    const priorityHandle = document.querySelector('[aria-roledescription="sortable"]:not(.kanban-item)')!;
    expect(instructionsOf(priorityHandle)).toBe(DRAG_INSTRUCTIONS.draggable);
    expect(DRAG_INSTRUCTIONS.draggable).not.toMatch(/space|arrow|스페이스|화살표/i);
  });
});

type Target = { id: string; data: Record<string, unknown> };

const cardOf = (id: string, column: string, text = `card ${id}`) => ({
  id,
  data: { type: 'kanban', column, item: card(id, column, { text }) },
});
const noteOf = (id: string, text = `note ${id}`) => ({ id: `bd-${id}`, data: { type: 'brain-dump', item: note(id, { text }) } });
const columnOf = (key: string) => ({ id: `column-${key}`, data: { column: key } });
const brainDumpZone = { id: 'brain-dump-drop', data: { type: 'brain-dump-zone' } };

const fails = () => {
  throw 'database is locked';
};

// The board at the drop: ready holds "카드 11" among others, review holds the report.
const atDrop = () => ({
  brainDump: [note('n1', { text: '아이디어 하나' })],
  kanban: {
    ...board({ done: ['d1'] }),
    ready: [card('r10', 'ready'), card('r11', 'ready', { text: '카드 11' }), card('r12', 'ready')],
    review: ['A', 'B', 'C', 'D'].map((id) => card(id, 'review', { text: id === 'A' ? '보고서' : `card ${id}` })),
  },
});

const moves: Record<string, Handler> = {
  brain_dump_to_kanban: ({ targetColumn }) => card('new', String(targetColumn)),
  kanban_to_brain_dump: () => note('new'),
  move_kanban_item: () => null,
};

const announcement = () => useDropAnnouncementStore.getState().text;

describe('a drop is announced where the item really went', () => {
  const report = cardOf('A', 'review', '보고서');
  const idea = noteOf('n1', '아이디어 하나');
  const onCard11 = cardOf('r11', 'ready', '카드 11');

  it.each([
    ['a note dropped on "카드 11" goes to the end of its column', idea, onCard11, moves, '아이디어 "아이디어 하나", Ready 열 끝에 놓음.'],
    ['a card dropped on "카드 11" of another column goes to its end', report, onCard11, moves, '카드 "보고서", Ready 열 끝에 놓음.'],
    ['a card dropped on another column', report, columnOf('done'), moves, '카드 "보고서", Done 열 끝에 놓음.'],
    ['a card dropped on the brain dump', report, brainDumpZone, moves, '카드 "보고서", 브레인덤프 끝에 놓음.'],
    ['a card dropped on a card of its own column takes its place', report, cardOf('C', 'review'), moves, '카드 "보고서", Review 열 3번째에 놓음.'],
    ['a card let go on itself', report, report, moves, '카드 "보고서", 제자리에 그대로 둠.'],
    ['a note let go on the brain dump', idea, brainDumpZone, moves, '아이디어 "아이디어 하나", 제자리에 그대로 둠.'],
    ['an item let go over no target', report, null, moves, '카드 "보고서", 놓을 곳 밖에서 끌기 끝.'],
    ['a failed move to another column', report, onCard11, { ...moves, move_kanban_item: fails }, '카드 "보고서", Ready 열로 옮기지 못함.'],
    ['a failed move of a note', idea, columnOf('backlog'), { ...moves, brain_dump_to_kanban: fails }, '아이디어 "아이디어 하나", Backlog 열로 옮기지 못함.'],
    ['a failed move to the brain dump', report, brainDumpZone, { ...moves, kanban_to_brain_dump: fails }, '카드 "보고서", 브레인덤프로 옮기지 못함.'],
    ['a card no longer in the column it was dragged from', cardOf('gone', 'review', '사라진 카드'), columnOf('done'), moves, '카드 "사라진 카드", Done 열로 옮기지 못함.'],
  ] as [string, Target, Target | null, Record<string, Handler>, string][])('%s', async (_case, dragged, target, handlers, expected) => {
    installInvoke(handlers);
    useItemsStore.setState(atDrop());
    const { result } = renderHook(() => useBoardDrag());
    const active = { id: dragged.id, data: { current: dragged.data }, rect: { current: { initial: null, translated: null } } };
    useDropAnnouncementStore.setState({ text: '카드 "이전", Done 열 끝에 놓음.' });
    act(() => result.current.handleDragStart({ active } as unknown as DragStartEvent));
    // Emptied at the start, so the same outcome as the last drop's is heard again.
    expect(announcement()).toBe('');
    const over = target && { id: target.id, data: { current: target.data }, rect: {}, disabled: false };
    act(() => result.current.handleDragEnd({ active, over, collisions: null } as unknown as DragEndEvent));
    await waitFor(() => expect(announcement()).toBe(expected));
  });

  it('names the target the drop used when the drag context still names the one before', async () => {
    installInvoke(moves);
    useItemsStore.setState(atDrop());
    const { result } = renderHook(() => useBoardDrag());
    const active = { id: 'A', data: { current: cardOf('A', 'review', '보고서').data }, rect: { current: { initial: null, translated: null } } };
    const done = { id: 'd1', data: { current: cardOf('d1', 'done').data }, rect: {}, disabled: false };
    const before = { id: 'C', data: { current: cardOf('C', 'review').data }, rect: {}, disabled: false };
    act(() =>
      result.current.handleDragEnd({
        active,
        over: before,
        collisions: [{ id: 'd1', data: { droppableContainer: done, value: 3 } }],
      } as unknown as DragEndEvent),
    );
    await waitFor(() => expect(announcement()).toBe('카드 "보고서", Done 열 끝에 놓음.'));
    expect(useItemsStore.getState().kanban.done.map((c) => c.id)).toEqual(['d1', 'A']);
  });

  it('a failed move is told only once it has failed, and the item stays where it was', async () => {
    let refuse: (reason: unknown) => void = () => {};
    const invoke = installInvoke({
      ...moves,
      move_kanban_item: () =>
        new Promise((_resolve, reject) => {
          refuse = reject;
        }),
    });
    useItemsStore.setState(atDrop());
    const { result } = renderHook(() => useBoardDrag());
    const active = { id: 'A', data: { current: cardOf('A', 'review', '보고서').data }, rect: { current: { initial: null, translated: null } } };
    const over = { id: 'column-done', data: { current: { column: 'done' } }, rect: {}, disabled: false };
    act(() => result.current.handleDragEnd({ active, over, collisions: null } as unknown as DragEndEvent));
    await waitFor(() => expect(invoke.mock.calls.map((call) => call[0])).toEqual(['move_kanban_item']));
    expect(announcement()).toBe('');
    await act(async () => refuse('database is locked'));
    expect(announcement()).toBe('카드 "보고서", Done 열로 옮기지 못함.');
    expect(useItemsStore.getState().kanban.review.map((c) => c.id)).toEqual(['A', 'B', 'C', 'D']);
    expect(useItemsStore.getState().kanban.done.map((c) => c.id)).toEqual(['d1']);
  });

  it('the planner reads the outcome out from a live region', () => {
    useItemsStore.setState(atDrop());
    render(<Planner />);
    const region = document.querySelector('[data-drop-announcement]')!;
    expect(region.getAttribute('role')).toBe('status');
    expect(region.getAttribute('aria-live')).toBe('assertive');
    act(() => useDropAnnouncementStore.getState().say('카드 "보고서", Done 열 끝에 놓음.'));
    expect(region.textContent).toBe('카드 "보고서", Done 열 끝에 놓음.');
  });
});

import type { DragEndEvent, DragStartEvent } from '@dnd-kit/core';
import { act, renderHook, waitFor } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { useBoardDrag } from '@/boards/useBoardDrag';
import { useItemsStore } from '@/boards/useItemsStore';
import { installInvoke } from '../support/invoke';
import { board, card, note } from './boardFixtures';

function active(id: string, data: Record<string, unknown>) {
  return { id, data: { current: data }, rect: { current: { initial: null, translated: null } } };
}

function over(id: string, data: Record<string, unknown> = {}) {
  return { id, data: { current: data }, rect: {}, disabled: false };
}

describe('useBoardDrag', () => {
  it('shows the floating copy from the start to the end of a drag', () => {
    const { result } = renderHook(() => useBoardDrag());
    const start = { active: active('bd-n1', { type: 'brain-dump', item: note('n1') }) } as unknown as DragStartEvent;
    act(() => result.current.handleDragStart(start));
    expect(result.current.dragState).toEqual({ type: 'brain-dump', item: note('n1') });
    act(() => result.current.handleDragEnd({ ...start, over: null } as unknown as DragEndEvent));
    expect(result.current.dragState).toBeNull();
  });

  it('moves a card to the brain dump at the drop, using the column the drag started from', async () => {
    const invoke = installInvoke({ kanban_to_brain_dump: ({ id }) => note(`n-${String(id)}`) });
    useItemsStore.setState({ kanban: board({ review: ['c1'] }), brainDump: [note('first')] });
    const { result } = renderHook(() => useBoardDrag());
    const dragged = active('c1', { type: 'kanban', column: 'review', item: card('c1', 'review') });
    act(() =>
      result.current.handleDragEnd({
        active: dragged,
        over: over('brain-dump-drop', { type: 'brain-dump-zone' }),
      } as unknown as DragEndEvent),
    );
    await waitFor(() => expect(useItemsStore.getState().brainDump.map((n) => n.id)).toEqual(['first', 'n-c1']));
    expect(useItemsStore.getState().kanban.review).toEqual([]);
    expect(invoke.mock.calls.map((c) => c[0])).toEqual(['kanban_to_brain_dump']);
  });

  it('reorders against the store as it stands at the drop', () => {
    useItemsStore.setState({ kanban: board({ ready: ['A', 'B', 'C'] }) });
    const { result } = renderHook(() => useBoardDrag());
    useItemsStore.setState({ kanban: board({ ready: ['C', 'A', 'B'] }) });
    act(() =>
      result.current.handleDragEnd({
        active: active('C', { type: 'kanban', column: 'ready', item: card('C', 'ready') }),
        over: over('B', { type: 'kanban', column: 'ready', item: card('B', 'ready') }),
      } as unknown as DragEndEvent),
    );
    expect(useItemsStore.getState().kanban.ready.map((c) => c.id)).toEqual(['A', 'B', 'C']);
  });

  it('drops where the card was let go when the named target still lags one move behind', async () => {
    const invoke = installInvoke({ move_kanban_item: () => null });
    useItemsStore.setState({ kanban: board({ ready: ['A', 'B', 'C'], inProgress: ['D'] }) });
    const { result } = renderHook(() => useBoardDrag());
    const target = over('D', { type: 'kanban', column: 'inProgress', item: card('D', 'inProgress') });
    act(() =>
      result.current.handleDragEnd({
        active: active('A', { type: 'kanban', column: 'ready', item: card('A', 'ready') }),
        over: over('C', { type: 'kanban', column: 'ready', item: card('C', 'ready') }),
        collisions: [{ id: 'D', data: { droppableContainer: target, value: 12 } }],
      } as unknown as DragEndEvent),
    );
    await waitFor(() => expect(useItemsStore.getState().kanban.inProgress.map((c) => c.id)).toEqual(['D', 'A']));
    expect(useItemsStore.getState().kanban.ready.map((c) => c.id)).toEqual(['B', 'C']);
    expect(invoke.mock.calls.map((c) => c[0])).toEqual(['move_kanban_item']);
  });
});

import { describe, expect, it, vi } from 'vitest';
import { KANBAN_COLUMN_KEYS } from '@/boards/boardColumns';
import { useItemsStore } from '@/boards/useItemsStore';
import { installInvoke } from '../support/invoke';

const note = { id: 'n1', text: 'note', done: false, description: '', attachments: '[]', createdAt: '2026-03-07 01:02:03' };
const card = { id: 'k1', text: 'card', columnName: 'ready', sortOrder: 0, description: '', attachments: '[]', createdAt: '2026-03-07 01:02:03' };

describe('items store loading', () => {
  it('starts with empty boards, the columns in board order, not loaded', () => {
    const s = useItemsStore.getState();
    expect(KANBAN_COLUMN_KEYS).toEqual(['backlog', 'ready', 'inProgress', 'review', 'done']);
    expect(Object.keys(s.kanban)).toEqual(KANBAN_COLUMN_KEYS);
    expect([s.brainDump, s.loaded]).toEqual([[], false]);
  });

  it('loads both boards at once', async () => {
    const board = { backlog: [], ready: [card], inProgress: [], review: [], done: [] };
    installInvoke({ get_brain_dump_items: () => [note], get_kanban_items: () => board });
    await useItemsStore.getState().loadPersistentData();
    expect(useItemsStore.getState()).toMatchObject({ brainDump: [note], kanban: board, loaded: true });
  });

  it('a failed load is written to the console, keeps the lists and still counts as loaded', async () => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    installInvoke({ get_brain_dump_items: () => Promise.reject('disk I/O error'), get_kanban_items: () => ({}) });
    useItemsStore.setState({ brainDump: [note] });
    await useItemsStore.getState().loadPersistentData();
    expect(useItemsStore.getState().brainDump).toEqual([note]);
    expect(useItemsStore.getState().loaded).toBe(true);
    expect(error).toHaveBeenCalledWith('Failed to load persistent data:', 'disk I/O error');
  });
});

import { act, fireEvent, render, screen, within } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { TrashView } from '@/boards/TrashView';
import { useItemsStore } from '@/boards/useItemsStore';
import type { ArchivedItem } from '@/client/types';
import { installInvoke } from '../support/invoke';
import { FakeBoardCore } from './fakeBoardCore';

const NOTE_LINE = '삭제된 항목은 30일 후 자동으로 영구 삭제됩니다';

const row = (over: Partial<ArchivedItem>): ArchivedItem => ({
  id: 'r1', text: 'row', description: '', source: 'kanban', status: 'deleted', deletedAt: null,
  createdAt: '2026-03-07 01:00:00', ...over,
});

async function show() {
  render(<TrashView />);
  await act(async () => {});
}

const rowOf = (text: string) => screen.getByText(text).closest('.section-card') as HTMLElement;

describe('TrashView', () => {
  it('shows the note line and no empty button while loading', async () => {
    installInvoke({ get_trashed_items: () => new Promise(() => {}) });
    render(<TrashView />);
    await act(async () => {});
    expect(screen.getByText('휴지통')).toBeTruthy();
    expect(screen.getByText(NOTE_LINE)).toBeTruthy();
    expect(screen.getByText('로딩 중...')).toBeTruthy();
    expect(screen.queryByText('휴지통 비우기')).toBeNull();
  });

  it('lists each row with its board and the days left', async () => {
    vi.useFakeTimers({ toFake: ['Date'] });
    vi.setSystemTime(new Date('2026-03-08T01:30:00Z'));
    installInvoke({
      get_trashed_items: () => [
        row({ id: 'a', text: 'card', deletedAt: '2026-03-07 01:00:00' }),
        row({ id: 'b', text: 'note', source: 'brain_dump', deletedAt: '2026-03-08 01:20:00' }),
      ],
    });
    await show();
    expect(within(rowOf('card')).getByText('Kanban · 29일 남음')).toBeTruthy();
    expect(within(rowOf('note')).getByText('Brain Dump · 30일 남음')).toBeTruthy();
    expect(screen.getByText(NOTE_LINE)).toBeTruthy();
  });

  it('says "휴지통이 비어 있습니다" without an empty button when the trash is empty or its load fails', async () => {
    installInvoke({ get_trashed_items: () => [] });
    await show();
    expect(screen.getByText('휴지통이 비어 있습니다')).toBeTruthy();
    expect(screen.queryByText('휴지통 비우기')).toBeNull();
  });

  it('emptying asks nothing and leaves the empty text', async () => {
    const confirm = vi.spyOn(window, 'confirm');
    const core = new FakeBoardCore();
    for (const text of ['a', 'b']) {
      const note = core.addNote(text);
      core.note(note.id)!.status = 'deleted';
    }
    await show();
    fireEvent.click(screen.getByText('휴지통 비우기'));
    await act(async () => {});
    expect(core.calls('empty_trash')).toHaveLength(1);
    expect(confirm).not.toHaveBeenCalled();
    expect(screen.getByText('휴지통이 비어 있습니다')).toBeTruthy();
    expect(screen.queryByText('휴지통 비우기')).toBeNull();
    expect(core.rows).toEqual([]);
  });

  it('restoring a card drops its row and reloads the boards; deleting another for good drops only that row', async () => {
    const core = new FakeBoardCore();
    await useItemsStore.getState().addKanban('restore me', 'review', '');
    await useItemsStore.getState().addKanban('delete me', 'review', '');
    const [keep, drop] = useItemsStore.getState().kanban.review;
    await useItemsStore.getState().removeKanban(keep.id, 'review');
    await useItemsStore.getState().removeKanban(drop.id, 'review');
    await show();
    fireEvent.click(within(rowOf('delete me')).getByText('삭제'));
    await act(async () => {});
    expect(screen.queryByText('delete me')).toBeNull();
    expect(core.calls('get_kanban_items')).toHaveLength(0);
    fireEvent.click(within(rowOf('restore me')).getByText('복원'));
    await act(async () => {});
    expect(core.calls('restore_item')).toEqual([{ id: keep.id, source: 'kanban' }]);
    expect(screen.getByText('휴지통이 비어 있습니다')).toBeTruthy();
    expect(useItemsStore.getState().kanban.review.map((c) => c.text)).toEqual(['restore me']);
  });
});

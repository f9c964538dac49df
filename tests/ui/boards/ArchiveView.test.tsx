import { act, fireEvent, render, screen, within } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { ArchiveView } from '@/boards/ArchiveView';
import { useItemsStore } from '@/boards/useItemsStore';
import type { ArchivedItem } from '@/client/types';
import { installInvoke } from '../support/invoke';
import { FakeBoardCore } from './fakeBoardCore';

function deferred<T>() {
  let resolve: (value: T) => void = () => {};
  const promise = new Promise<T>((r) => (resolve = r));
  return { promise, resolve };
}

const row = (over: Partial<ArchivedItem>): ArchivedItem => ({
  id: 'r1', text: 'row', description: '', source: 'kanban', status: 'archived', deletedAt: null,
  createdAt: '2026-03-07 23:59:59', ...over,
});

async function show() {
  render(<ArchiveView />);
  await act(async () => {});
}

const rowOf = (text: string) => screen.getByText(text).closest('.section-card') as HTMLElement;

describe('ArchiveView', () => {
  it('shows the title and "로딩 중..." until the rows arrive, then lists them in the core\'s order', async () => {
    const reply = deferred<ArchivedItem[]>();
    installInvoke({ get_archived_items: () => reply.promise });
    render(<ArchiveView />);
    expect(screen.getByText('보관함')).toBeTruthy();
    expect(screen.getByText('로딩 중...')).toBeTruthy();
    await act(async () => reply.resolve([
      row({ id: 'b', text: 'second', source: 'brain_dump', createdAt: '2026-01-02 03:04:05' }),
      row({ id: 'a', text: 'first', source: 'kanban' }),
    ]));
    expect(screen.queryByText('로딩 중...')).toBeNull();
    const cards = [...document.querySelectorAll('.section-card')];
    expect(cards.map((c) => c.textContent)).toEqual([
      'secondBrain Dump · 2026-01-02복원삭제',
      'firstKanban · 2026-03-07복원삭제',
    ]);
  });

  it('says "보관된 항목이 없습니다" when nothing is archived', async () => {
    installInvoke({ get_archived_items: () => [] });
    await show();
    expect(screen.getByText('보관된 항목이 없습니다')).toBeTruthy();
  });

  it('a failed load writes only the error to the console and shows the empty text', async () => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    installInvoke({ get_archived_items: () => Promise.reject('no such table: kanban') });
    await show();
    expect(error).toHaveBeenCalledWith('no such table: kanban');
    expect(screen.getByText('보관된 항목이 없습니다')).toBeTruthy();
  });

  it('restoring a note removes its row at once and shows the note on the brain dump', async () => {
    const core = new FakeBoardCore();
    const kept = core.addNote('kept');
    const note = core.addNote('back again');
    await useItemsStore.getState().archiveBrainDump(note.id);
    core.note(note.id)!.status = 'archived';
    core.addCard('stays archived', 'ready');
    core.rows.at(-1)!.status = 'archived';
    await useItemsStore.getState().loadPersistentData();
    expect(useItemsStore.getState().brainDump.map((n) => n.id)).toEqual([kept.id]);
    await show();
    fireEvent.click(within(rowOf('back again')).getByText('복원'));
    await act(async () => {});
    expect(screen.queryByText('back again')).toBeNull();
    expect(screen.getByText('stays archived')).toBeTruthy();
    expect(core.calls('restore_item')).toEqual([{ id: note.id, source: 'brain_dump' }]);
    expect(useItemsStore.getState().brainDump.map((n) => n.text)).toEqual(['kept', 'back again']);
  });

  it('deleting for good asks nothing, drops the row and leaves the boards alone', async () => {
    const confirm = vi.spyOn(window, 'confirm');
    const core = new FakeBoardCore();
    const card = core.addCard('gone', 'done');
    core.card(card.id)!.status = 'archived';
    await show();
    core.invoke.mockClear();
    fireEvent.click(within(rowOf('gone')).getByText('삭제'));
    await act(async () => {});
    expect(core.invoke.mock.calls.map((c) => [c[0], c[1]])).toEqual([
      ['permanent_delete_item', { id: card.id, source: 'kanban' }],
    ]);
    expect(confirm).not.toHaveBeenCalled();
    expect(screen.getByText('보관된 항목이 없습니다')).toBeTruthy();
  });
});

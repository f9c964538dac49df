import { DndContext } from '@dnd-kit/core';
import { act, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import type { ReactNode } from 'react';
import { describe, expect, it, vi } from 'vitest';
import { BacklogPanel } from '@/boards/BacklogPanel';
import { BrainDumpPanel } from '@/boards/BrainDumpPanel';
import { KanbanPanel } from '@/boards/KanbanPanel';
import { useItemsStore } from '@/boards/useItemsStore';
import { useErrorNoticeStore } from '@/shared/reportError';
import { holdCommands, lockCommands, LOCKED_SHOWN } from '../support/lockedCore';
import { FakeBoardCore } from './fakeBoardCore';

const dialog = () => screen.queryByRole('dialog');
const titleField = () => within(dialog()!).getByPlaceholderText(/제목/) as HTMLInputElement;
const descriptionField = () => dialog()!.querySelector('textarea') as HTMLTextAreaElement;
const addButton = () => within(dialog()!).getByRole('button', { name: '추가' });

function type(title: string, description: string) {
  fireEvent.change(titleField(), { target: { value: title } });
  fireEvent.change(descriptionField(), { target: { value: description } });
}

const PANELS: {
  name: string;
  panel: ReactNode;
  openNew: () => void;
  stored: (core: FakeBoardCore) => { text: string; description: string; column: string }[];
  command: string;
}[] = [
  {
    name: 'a note',
    panel: <BrainDumpPanel />,
    openNew: () => fireEvent.click(screen.getByRole('button', { name: '추가' })),
    stored: (core) => core.active('brain_dump'),
    command: 'add_brain_dump_item',
  },
  {
    name: 'a card of a column',
    panel: <KanbanPanel />,
    openNew: () => fireEvent.click(within(document.querySelector('[data-column="review"]')!).getByText('추가')),
    stored: (core) => core.active('kanban'),
    command: 'add_kanban_item',
  },
  {
    name: 'a backlog card',
    panel: <BacklogPanel />,
    openNew: () => fireEvent.click(screen.getByText('+ 추가')),
    stored: (core) => core.active('kanban'),
    command: 'add_kanban_item',
  },
];

describe('an add the core refuses', () => {
  it.each(PANELS)('keeps the dialog of $name open with what was typed and the failure, and adds once when pressed again', async ({ panel, openNew, stored, command }) => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const core = new FakeBoardCore();
    await useItemsStore.getState().loadPersistentData();
    const lock = lockCommands(core.invoke, [command]);
    render(<DndContext>{panel}</DndContext>);

    openNew();
    type('잠긴 동안 쓴 제목', '줄 하나\n줄 둘');
    fireEvent.click(addButton());
    await within(dialog()!).findByText(`저장하지 못했습니다: ${LOCKED_SHOWN}`);
    expect(titleField().value).toBe('잠긴 동안 쓴 제목');
    expect(descriptionField().value).toBe('줄 하나\n줄 둘');
    expect(stored(core)).toEqual([]);

    // Pressed twice while the core is still busy, it adds once; the dialog closes when stored.
    lock.locked = false;
    const release = holdCommands(core.invoke, [command]);
    fireEvent.click(addButton());
    fireEvent.click(addButton());
    expect(dialog()).not.toBeNull();
    await act(async () => release());
    await waitFor(() => expect(dialog()).toBeNull());
    expect(stored(core).map(({ text, description }) => ({ text, description }))).toEqual([
      { text: '잠긴 동안 쓴 제목', description: '줄 하나\n줄 둘' },
    ]);
    expect(core.calls(command).filter((a) => a.text === '잠긴 동안 쓴 제목')).toHaveLength(2);
    expect(useErrorNoticeStore.getState().notices).toEqual([]);
  });

  it.each(PANELS)('left while it is on its way, closes no dialog of $name opened since', async ({ panel, openNew, stored, command }) => {
    const core = new FakeBoardCore();
    await useItemsStore.getState().loadPersistentData();
    const release = holdCommands(core.invoke, [command]);
    render(<DndContext>{panel}</DndContext>);

    openNew();
    type('먼저 쓴 제목', '');
    fireEvent.click(addButton());
    fireEvent.click(within(dialog()!).getByRole('button', { name: '취소' }));
    expect(dialog()).toBeNull();
    openNew();
    type('다음 제목', '쓰는 중');
    await act(async () => release());
    await waitFor(() => expect(stored(core).map((r) => r.text)).toEqual(['먼저 쓴 제목']));
    expect(titleField().value).toBe('다음 제목');
    expect(descriptionField().value).toBe('쓰는 중');
  });
});

import { DndContext } from '@dnd-kit/core';
import { fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import type { ReactNode } from 'react';
import { describe, expect, it } from 'vitest';
import { BacklogPanel } from '@/boards/BacklogPanel';
import { BrainDumpPanel } from '@/boards/BrainDumpPanel';
import { KanbanPanel } from '@/boards/KanbanPanel';
import { useItemsStore } from '@/boards/useItemsStore';
import { useContextMenuStore } from '@/shared/useContextMenuStore';
import { useSettingsStore } from '@/shared/useSettingsStore';
import { useViewStore } from '@/shared/useViewStore';
import { installInvoke, type InvokeMock } from '../support/invoke';
import { board, card, note } from './boardFixtures';

function inDrag(children: ReactNode) {
  return render(<DndContext>{children}</DndContext>);
}

function argsOf(invoke: InvokeMock, name: string): unknown[] {
  return invoke.mock.calls.filter((call) => call[0] === name).map((call) => call[1]);
}

function viewYesterday() {
  const date = new Date();
  date.setDate(date.getDate() - 1);
  useViewStore.setState({ viewDate: date });
}

function menuOf(element: Element) {
  fireEvent.contextMenu(element, { clientX: 10, clientY: 10 });
  return useContextMenuStore.getState().items.map((item) => [item.label, item.danger === true]);
}

describe('BrainDumpPanel', () => {
  it('an empty brain dump shows only the add button on an editable day and only the hint on another', () => {
    inDrag(<BrainDumpPanel />);
    expect(screen.getByText('Brain dump')).toBeTruthy();
    expect(screen.getByText('추가')).toBeTruthy();
    expect(screen.queryByText('아이디어가 없습니다')).toBeNull();
  });

  it('on a past day shows the hint, or the notes without an add button, and the notes still act', async () => {
    viewYesterday();
    const invoke = installInvoke({ toggle_brain_dump_item: () => null });
    const { unmount } = inDrag(<BrainDumpPanel />);
    expect(screen.getByText('아이디어가 없습니다')).toBeTruthy();
    expect(screen.queryByText('추가')).toBeNull();
    unmount();

    useItemsStore.setState({ brainDump: [note('n1', { text: 'Idea' })] });
    inDrag(<BrainDumpPanel />);
    expect(screen.queryByText('아이디어가 없습니다')).toBeNull();
    expect(screen.queryByText('추가')).toBeNull();
    fireEvent.click(screen.getByRole('checkbox'));
    await waitFor(() => expect(useItemsStore.getState().brainDump[0].done).toBe(true));
    expect(argsOf(invoke, 'toggle_brain_dump_item')).toEqual([{ id: 'n1' }]);
  });

  it('shows the whole description on one line and sends a note to the end of the backlog with the arrow', async () => {
    const invoke = installInvoke({
      brain_dump_to_kanban: ({ id }) => card(`k-${String(id)}`, 'backlog'),
    });
    useItemsStore.setState({
      brainDump: [note('n1', { text: 'Idea', description: 'line one\nline two' })],
      kanban: board({ backlog: ['old'] }),
    });
    inDrag(<BrainDumpPanel />);
    expect(screen.getByText(/line one\s+line two/)).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: '칸반으로 이동' }));
    await waitFor(() => expect(useItemsStore.getState().brainDump).toEqual([]));
    expect(argsOf(invoke, 'brain_dump_to_kanban')).toEqual([{ id: 'n1', targetColumn: 'backlog' }]);
    expect(useItemsStore.getState().kanban.backlog.map((c) => c.id)).toEqual(['old', 'k-n1']);
  });

  it("a row's right click offers the four entries, the toggle's label following the mark", () => {
    useItemsStore.setState({ brainDump: [note('n1', { text: 'Open' }), note('n2', { text: 'Done', done: true })] });
    inDrag(<BrainDumpPanel />);
    const rows = document.querySelectorAll('[data-brain-dump-id]');
    expect(menuOf(rows[0])).toEqual([
      ['완료로 변경', false],
      ['상세 보기', false],
      ['칸반으로 이동', false],
      ['삭제', true],
    ]);
    expect(menuOf(rows[1])[0]).toEqual(['미완료로 변경', false]);
  });

  it("opens a note's dialog from its text, saves through the store and closes", async () => {
    const invoke = installInvoke({ update_brain_dump_item: () => null });
    useItemsStore.setState({ brainDump: [note('n1', { text: 'Idea' })] });
    inDrag(<BrainDumpPanel />);
    fireEvent.click(screen.getByText('Idea'));
    expect(screen.getByText('아이디어 상세')).toBeTruthy();
    const title = document.querySelector('[data-item-title]') as HTMLInputElement;
    fireEvent.change(title, { target: { value: 'Better idea' } });
    fireEvent.click(screen.getByText('저장'));
    expect(screen.queryByText('아이디어 상세')).toBeNull();
    expect(argsOf(invoke, 'update_brain_dump_item')).toEqual([{ id: 'n1', text: 'Better idea', description: '' }]);
    await waitFor(() => expect(useItemsStore.getState().brainDump[0].text).toBe('Better idea'));
  });

  it("the dialog's archive and trash buttons act and close", async () => {
    const invoke = installInvoke({ archive_item: () => null, delete_brain_dump_item: () => null });
    useItemsStore.setState({ brainDump: [note('n1', { text: 'A' }), note('n2', { text: 'B' })] });
    inDrag(<BrainDumpPanel />);
    fireEvent.click(screen.getByText('A'));
    fireEvent.click(screen.getByText('보관'));
    fireEvent.click(screen.getByText('B'));
    fireEvent.click(screen.getByText('휴지통'));
    expect(screen.queryByRole('dialog')).toBeNull();
    await waitFor(() => expect(useItemsStore.getState().brainDump).toEqual([]));
    expect(argsOf(invoke, 'archive_item')).toEqual([{ id: 'n1', source: 'brain_dump' }]);
    expect(argsOf(invoke, 'delete_brain_dump_item')).toEqual([{ id: 'n2' }]);
  });

  it('the add button creates a note with the attachments chosen in the new-note dialog', async () => {
    const invoke = installInvoke({
      add_brain_dump_item: ({ text, description }) => note('new', { text: String(text), description: String(description) }),
      update_brain_dump_attachments: () => null,
      'plugin:dialog|open': () => '/x/plan.txt',
      attach_file: () => '9_plan.txt',
    });
    inDrag(<BrainDumpPanel />);
    fireEvent.click(screen.getByText('추가'));
    expect(screen.getByText('새 아이디어')).toBeTruthy();
    fireEvent.click(screen.getByText('파일 첨부'));
    await screen.findByText('plan.txt');
    fireEvent.change(document.querySelector('[data-item-title]')!, { target: { value: 'Fresh' } });
    fireEvent.click(within(screen.getByRole('dialog')).getByText('추가'));
    await waitFor(() => expect(screen.queryByText('새 아이디어')).toBeNull());
    await waitFor(() => expect(useItemsStore.getState().brainDump[0]?.attachments).toBe('["9_plan.txt"]'));
    expect(argsOf(invoke, 'add_brain_dump_item')).toEqual([{ text: 'Fresh', description: '' }]);
    expect(argsOf(invoke, 'update_brain_dump_attachments')).toEqual([{ id: 'new', attachments: '["9_plan.txt"]' }]);
  });
});

describe('KanbanPanel', () => {
  it('shows the four workflow columns with their counts and the empty hint, and no backlog', () => {
    useItemsStore.setState({ kanban: board({ backlog: ['b1'], ready: ['r1', 'r2'] }) });
    inDrag(<KanbanPanel />);
    expect(screen.getByText('Kanban')).toBeTruthy();
    const columns = [...document.querySelectorAll('.kanban-col')];
    expect(columns.map((c) => c.getAttribute('data-column'))).toEqual(['ready', 'inProgress', 'review', 'done']);
    expect(screen.queryByText('Backlog')).toBeNull();
    expect(within(columns[0] as HTMLElement).getByText('2')).toBeTruthy();
    expect(screen.getAllByText('드래그하여 추가')).toHaveLength(3);
    expect(screen.queryByText('card b1')).toBeNull();
  });

  it('another mode shows all five columns', () => {
    inDrag(<KanbanPanel mode="all" />);
    expect([...document.querySelectorAll('.kanban-col')].map((c) => c.getAttribute('data-column'))).toEqual([
      'backlog',
      'ready',
      'inProgress',
      'review',
      'done',
    ]);
  });

  it('a card shows the paperclip only for a list other than "[]" and only the first line of its description', () => {
    useItemsStore.setState({
      kanban: {
        ...board({}),
        ready: [
          card('c1', 'ready', { text: 'With file', attachments: '["1_a.txt"]', description: 'first\nsecond' }),
          card('c2', 'ready', { text: 'Plain', attachments: '[]' }),
        ],
      },
    });
    inDrag(<KanbanPanel />);
    const [withFile, plain] = [...document.querySelectorAll('.kanban-item')] as HTMLElement[];
    expect(withFile.querySelector('[data-paperclip]')).not.toBeNull();
    expect(plain.querySelector('[data-paperclip]')).toBeNull();
    expect(within(withFile).getByText('first')).toBeTruthy();
    expect(within(withFile).queryByText(/second/)).toBeNull();
  });

  it("a card's right click offers details and delete; delete sends it to the trash", async () => {
    const invoke = installInvoke({ delete_kanban_item: () => null });
    useItemsStore.setState({ kanban: board({ review: ['c1'] }) });
    inDrag(<KanbanPanel />);
    const cardElement = document.querySelector('.kanban-item')!;
    expect(menuOf(cardElement)).toEqual([
      ['상세 보기', false],
      ['삭제', true],
    ]);
    useContextMenuStore.getState().items[1].onClick();
    await waitFor(() => expect(useItemsStore.getState().kanban.review).toEqual([]));
    expect(argsOf(invoke, 'delete_kanban_item')).toEqual([{ id: 'c1' }]);
  });

  it("a card's dialog archives from the column that holds it, and a column's add button creates there", async () => {
    const invoke = installInvoke({
      archive_item: () => null,
      add_kanban_item: ({ text, column }) => card('new', String(column), { text: String(text) }),
    });
    useItemsStore.setState({ kanban: board({ inProgress: ['c1'] }) });
    inDrag(<KanbanPanel />);
    fireEvent.click(screen.getByText('card c1'));
    fireEvent.click(screen.getByText('보관'));
    await waitFor(() => expect(useItemsStore.getState().kanban.inProgress).toEqual([]));
    expect(argsOf(invoke, 'archive_item')).toEqual([{ id: 'c1', source: 'kanban' }]);

    const review = document.querySelector('[data-column="review"]') as HTMLElement;
    fireEvent.click(within(review).getByText('추가'));
    fireEvent.change(document.querySelector('[data-item-title]')!, { target: { value: 'New card' } });
    fireEvent.click(within(screen.getByRole('dialog')).getByText('추가'));
    await waitFor(() => expect(useItemsStore.getState().kanban.review.map((c) => c.text)).toEqual(['New card']));
    expect(argsOf(invoke, 'add_kanban_item')).toEqual([{ text: 'New card', column: 'review', description: '' }]);
  });
});

describe('BacklogPanel', () => {
  it('closed: the tab offers to open and carries the number of backlog cards', () => {
    useItemsStore.setState({ kanban: board({ backlog: ['b1', 'b2'] }) });
    inDrag(<BacklogPanel />);
    const toggle = document.querySelector('.backlog-toggle') as HTMLElement;
    expect(toggle.className).toBe('backlog-toggle');
    expect(toggle.title).toBe('Backlog 열기');
    expect(toggle.querySelector('.backlog-badge')?.textContent).toBe('2');
    expect(document.querySelector('.backlog-sidebar')?.className).toBe('backlog-sidebar');
  });

  it('a click opens it, kept in local storage, and the open tab has no badge', () => {
    useItemsStore.setState({ kanban: board({ backlog: ['b1'] }) });
    inDrag(<BacklogPanel />);
    fireEvent.click(document.querySelector('.backlog-toggle')!);
    expect(useSettingsStore.getState().backlogOpen).toBe(true);
    expect(localStorage.getItem('quelmora-backlog-open')).toBe('true');
    const toggle = document.querySelector('.backlog-toggle') as HTMLElement;
    expect(toggle.className).toBe('backlog-toggle shifted');
    expect(toggle.title).toBe('Backlog 닫기');
    expect(toggle.querySelector('.backlog-badge')).toBeNull();
    expect(document.querySelector('.backlog-sidebar')?.className).toBe('backlog-sidebar open');
    expect(screen.getByText('card b1')).toBeTruthy();
  });

  it('an empty backlog shows no badge and the hint; "+ 추가" creates a backlog card', async () => {
    const invoke = installInvoke({
      add_kanban_item: ({ text, column }) => card('new', String(column), { text: String(text) }),
    });
    inDrag(<BacklogPanel />);
    expect(document.querySelector('.backlog-badge')).toBeNull();
    expect(screen.getByText('드래그하여 추가')).toBeTruthy();
    fireEvent.click(screen.getByText('+ 추가'));
    fireEvent.change(document.querySelector('[data-item-title]')!, { target: { value: 'Later' } });
    fireEvent.click(within(screen.getByRole('dialog')).getByText('추가'));
    await waitFor(() => expect(useItemsStore.getState().kanban.backlog.map((c) => c.text)).toEqual(['Later']));
    expect(argsOf(invoke, 'add_kanban_item')).toEqual([{ text: 'Later', column: 'backlog', description: '' }]);
  });
});


import { act, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { BrainDumpModal } from '@/boards/BrainDumpModal';
import { DESCRIPTION_MAX_BYTES } from '@/boards/descriptionLimit';
import { KanbanCardModal } from '@/boards/KanbanCardModal';
import { ADD_FAILURES, useItemsStore } from '@/boards/useItemsStore';
import { beginQuit, flushHeldSaves, quitStage, sendHeldSave, useHeldSavesStore } from '@/shared/heldSaves';
import { commandNames, installInvoke, type InvokeMock } from '../support/invoke';
import { board, card, note } from './boardFixtures';


function argsOf(invoke: InvokeMock, name: string): unknown[] {
  return invoke.mock.calls.filter((call) => call[0] === name).map((call) => call[1]);
}

function getTitle(): HTMLInputElement {
  return document.querySelector('[data-item-title]') as HTMLInputElement;
}

function brainDumpProps() {
  return {
    onClose: vi.fn(),
    onSave: vi.fn(),
    onCreate: vi.fn(),
    onToggle: vi.fn(),
    onToKanban: vi.fn(),
    onRemove: vi.fn(),
    onArchive: vi.fn(),
  };
}

function kanbanProps() {
  return { onClose: vi.fn(), onSave: vi.fn(), onCreate: vi.fn(), onDelete: vi.fn(), onArchive: vi.fn() };
}

// A core that copies files under "<n>_<name>" and keeps attachment lists.
function attachCore(chosen: string | string[] | null, failOn?: string) {
  let n = 0;
  return installInvoke({
    'plugin:dialog|open': () => chosen,
    attach_file: ({ sourcePath }) => {
      if (sourcePath === failOn) throw 'Permission denied (os error 13)';
      n += 1;
      return `${n}_${String(sourcePath).split('/').pop()}`;
    },
    update_brain_dump_attachments: () => null,
    update_kanban_attachments: () => null,
    open_attachment: () => null,
  });
}

describe('BrainDumpModal in new mode', () => {
  it('shows its Korean texts, the empty text area and the focus in the title field', () => {
    render(<BrainDumpModal item={null} {...brainDumpProps()} />);
    expect(screen.getByText('새 아이디어')).toBeTruthy();
    expect(screen.getByText('제목')).toBeTruthy();
    expect(screen.getByText('내용')).toBeTruthy();
    expect(getTitle().placeholder).toBe('아이디어 제목');
    expect(getTitle().maxLength).toBe(200);
    expect(document.activeElement).toBe(getTitle());
    expect(screen.getByPlaceholderText('마크다운으로 상세 내용을 작성하세요...')).toBeTruthy();
    expect(screen.getByText('편집').className).toBe('planner-btn primary');
    expect(screen.getByText('미리보기').className).toBe('planner-btn');
    expect(screen.getByText('추가')).toBeTruthy();
    expect(screen.getByText('취소')).toBeTruthy();
    expect(screen.queryByText('보관')).toBeNull();
    expect(screen.getByText('파일 첨부')).toBeTruthy();
  });

  it('does not submit a blank title and puts the focus back in the title field', () => {
    const props = brainDumpProps();
    render(<BrainDumpModal item={null} {...props} />);
    fireEvent.change(getTitle(), { target: { value: '   ' } });
    screen.getByText('편집').focus();
    fireEvent.click(screen.getByText('추가'));
    expect(props.onCreate).not.toHaveBeenCalled();
    expect(document.activeElement).toBe(getTitle());
  });

  it('sends the trimmed title, the description exactly as typed and the list, with Enter but not Shift+Enter or a composing Enter', () => {
    const props = brainDumpProps();
    render(<BrainDumpModal item={null} {...props} />);
    fireEvent.change(getTitle(), { target: { value: '  Idea  ' } });
    fireEvent.change(screen.getByPlaceholderText('마크다운으로 상세 내용을 작성하세요...'), {
      target: { value: '\n  - first\n' },
    });
    fireEvent.keyDown(getTitle(), { key: 'Enter' });
    expect(props.onCreate).toHaveBeenCalledWith('Idea', '\n  - first\n', '[]');
    fireEvent.keyDown(getTitle(), { key: 'Enter', shiftKey: true });
    fireEvent.keyDown(getTitle(), { key: 'Enter', isComposing: true });
    expect(props.onCreate).toHaveBeenCalledTimes(1);
    expect(props.onClose).not.toHaveBeenCalled();
  });

  it('keeps files attached before "추가" for the created note without storing them yet', async () => {
    const invoke = attachCore(['/home/u/a.txt', '/home/u/b_c.png']);
    const props = brainDumpProps();
    render(<BrainDumpModal item={null} {...props} />);
    fireEvent.click(screen.getByText('파일 첨부'));
    await screen.findByText('b_c.png');
    expect(screen.getByText('a.txt')).toBeTruthy();
    expect(invoke.mock.calls.find((c) => c[0] === 'plugin:dialog|open')?.[1]).toEqual({ options: { multiple: true } });
    expect(invoke.mock.calls.filter((c) => c[0] === 'attach_file').map((c) => c[1])).toEqual([
      { sourcePath: '/home/u/a.txt' },
      { sourcePath: '/home/u/b_c.png' },
    ]);
    fireEvent.change(getTitle(), { target: { value: 'With files' } });
    fireEvent.click(screen.getByText('추가'));
    expect(props.onCreate).toHaveBeenCalledWith('With files', '', '["1_a.txt","2_b_c.png"]');
    expect(commandNames(invoke)).not.toContain('update_brain_dump_attachments');
  });
});

describe('BrainDumpModal in edit mode', () => {
  it('opens on the preview, shows the item and its buttons, and leaves the focus alone', () => {
    const props = brainDumpProps();
    const opener = document.createElement('button');
    document.body.appendChild(opener);
    opener.focus();
    render(<BrainDumpModal item={note('n1', { text: 'Plan', description: '**bold**' })} {...props} />);
    expect(screen.getByText('아이디어 상세')).toBeTruthy();
    expect(getTitle().value).toBe('Plan');
    expect(document.activeElement).toBe(opener);
    expect(screen.getByText('미리보기').className).toBe('planner-btn primary');
    expect(screen.getByText('bold').tagName).toBe('STRONG');
    for (const [label, callback] of [
      ['완료로', props.onToggle],
      ['칸반 이동', props.onToKanban],
      ['보관', props.onArchive],
      ['휴지통', props.onRemove],
    ] as const) {
      fireEvent.click(screen.getByText(label));
      expect(callback).toHaveBeenCalledTimes(1);
    }
    fireEvent.click(screen.getByText('편집'));
    expect(screen.getByPlaceholderText('마크다운으로 상세 내용을 작성하세요...')).toBeTruthy();
    opener.remove();
  });

  it('offers "미완료로" for a done note, hides a button whose callback is missing, and says when there is no content', () => {
    render(<BrainDumpModal item={note('n1', { done: true })} onClose={vi.fn()} onSave={vi.fn()} onToggle={vi.fn()} />);
    expect(screen.getByText('미완료로')).toBeTruthy();
    expect(screen.queryByText('칸반 이동')).toBeNull();
    expect(screen.getByText('내용이 없습니다')).toBeTruthy();
  });

  it('saves with the trimmed title and the description as typed', () => {
    const props = brainDumpProps();
    render(<BrainDumpModal item={note('n1', { text: 'Old', description: 'd' })} {...props} />);
    fireEvent.change(getTitle(), { target: { value: ' New ' } });
    fireEvent.click(screen.getByText('편집'));
    fireEvent.change(screen.getByPlaceholderText('마크다운으로 상세 내용을 작성하세요...'), { target: { value: ' d2' } });
    fireEvent.click(screen.getByText('저장'));
    expect(props.onSave).toHaveBeenCalledWith('New', ' d2');
  });

  it('stores each attachment change at once, and the store follows after the answer, surviving a cancel', async () => {
    const invoke = attachCore('/tmp/one.txt');
    const props = brainDumpProps();
    useItemsStore.setState({ brainDump: [note('n1', { attachments: '["0_old.txt"]' })] });
    render(<BrainDumpModal item={useItemsStore.getState().brainDump[0]} {...props} />);
    fireEvent.click(screen.getByText('파일 첨부'));
    await screen.findByText('one.txt');
    expect(argsOf(invoke, 'update_brain_dump_attachments')).toContainEqual({ id: 'n1', attachments: '["0_old.txt","1_one.txt"]' });
    await waitFor(() => expect(useItemsStore.getState().brainDump[0].attachments).toBe('["0_old.txt","1_one.txt"]'));
    fireEvent.click(screen.getByText('취소'));
    expect(props.onClose).toHaveBeenCalled();
    expect(props.onSave).not.toHaveBeenCalled();
  });

  it('opens a file by its stored name and removes an entry from the list only', async () => {
    const invoke = attachCore(null);
    useItemsStore.setState({ brainDump: [note('n1', { attachments: '["1_a.txt","2_b.txt"]' })] });
    render(<BrainDumpModal item={useItemsStore.getState().brainDump[0]} {...brainDumpProps()} />);
    fireEvent.click(screen.getByText('b.txt'));
    expect(argsOf(invoke, 'open_attachment')).toContainEqual({ filename: '2_b.txt' });
    expect(screen.getByText('a.txt').getAttribute('title')).toBe('a.txt');
    fireEvent.click(screen.getAllByRole('button', { name: '첨부 삭제' })[0]);
    expect(screen.queryByText('a.txt')).toBeNull();
    expect(argsOf(invoke, 'update_brain_dump_attachments')).toContainEqual({ id: 'n1', attachments: '["2_b.txt"]' });
    expect(commandNames(invoke).filter((name) => name.includes('delete'))).toEqual([]);
  });

  it('a cancelled open dialog or one failed copy leaves the list as it was', async () => {
    const invoke = attachCore(['/x/a.txt', '/x/bad.txt'], '/x/bad.txt');
    vi.spyOn(console, 'error').mockImplementation(() => {});
    render(<BrainDumpModal item={note('n1')} {...brainDumpProps()} />);
    fireEvent.click(screen.getByText('파일 첨부'));
    await waitFor(() => expect(commandNames(invoke).filter((n) => n === 'attach_file')).toHaveLength(2));
    await act(async () => {});
    expect(screen.queryByText('a.txt')).toBeNull();
    expect(commandNames(invoke)).not.toContain('update_brain_dump_attachments');
  });
});

describe('dialog keys and backdrop', () => {
  it('Escape inside the box closes; Escape outside it does not', () => {
    const props = brainDumpProps();
    render(<BrainDumpModal item={note('n1')} {...props} />);
    fireEvent.keyDown(document.body, { key: 'Escape' });
    expect(props.onClose).not.toHaveBeenCalled();
    fireEvent.keyDown(getTitle(), { key: 'Escape' });
    expect(props.onClose).toHaveBeenCalledTimes(1);
  });

  it('Tab wraps from the last control to the first and Shift+Tab back', () => {
    render(<BrainDumpModal item={null} {...brainDumpProps()} />);
    const dialog = screen.getByRole('dialog');
    const focusable = dialog.querySelectorAll<HTMLElement>('input, textarea, button, [tabindex]:not([tabindex="-1"])');
    const last = focusable[focusable.length - 1];
    last.focus();
    fireEvent.keyDown(last, { key: 'Tab' });
    expect(document.activeElement).toBe(focusable[0]);
    fireEvent.keyDown(focusable[0], { key: 'Tab', shiftKey: true });
    expect(document.activeElement).toBe(last);
  });

  it('a click on the backdrop closes, a click inside the box does not', () => {
    const props = brainDumpProps();
    render(<BrainDumpModal item={note('n1')} {...props} />);
    fireEvent.click(screen.getByRole('dialog'));
    expect(props.onClose).not.toHaveBeenCalled();
    fireEvent.click(document.querySelector('.block-overlay')!);
    expect(props.onClose).toHaveBeenCalledTimes(1);
  });
});

describe('KanbanCardModal', () => {
  it('creates in the column it was opened for, with the card placeholder and no heading', () => {
    const props = kanbanProps();
    render(<KanbanCardModal item={null} currentColumn="review" {...props} />);
    expect(getTitle().placeholder).toBe('카드 제목');
    expect(screen.queryByText('새 아이디어')).toBeNull();
    expect(screen.queryByText('제목')).toBeNull();
    fireEvent.change(getTitle(), { target: { value: ' Card ' } });
    fireEvent.click(screen.getByText('추가'));
    expect(props.onCreate).toHaveBeenCalledWith('Card', '', 'review', '[]');
  });

  it('saves with the id first; archive and trash act on the current column and then close', () => {
    const props = kanbanProps();
    render(<KanbanCardModal item={card('c1', 'ready', { text: 'T' })} currentColumn="inProgress" {...props} />);
    fireEvent.click(screen.getByText('저장'));
    expect(props.onSave).toHaveBeenCalledWith('c1', 'T', '');
    fireEvent.click(screen.getByText('보관'));
    expect(props.onArchive).toHaveBeenCalledWith('c1', 'inProgress');
    fireEvent.click(screen.getByText('휴지통'));
    expect(props.onDelete).toHaveBeenCalledWith('c1', 'inProgress');
    expect(props.onClose).toHaveBeenCalledTimes(2);
  });

  it("stores a changed list with the card command and updates the card where the board holds it", async () => {
    const invoke = attachCore('/tmp/spec_sheet.pdf');
    useItemsStore.setState({ kanban: board({ review: ['c1'] }) });
    render(<KanbanCardModal item={useItemsStore.getState().kanban.review[0]} currentColumn="review" {...kanbanProps()} />);
    fireEvent.click(screen.getByText('파일 첨부'));
    await screen.findByText('spec_sheet.pdf');
    expect(argsOf(invoke, 'update_kanban_attachments')).toContainEqual({ id: 'c1', attachments: '["1_spec_sheet.pdf"]' });
    await waitFor(() => expect(useItemsStore.getState().kanban.review[0].attachments).toBe('["1_spec_sheet.pdf"]'));
  });

  it('a failed attachment command keeps the dialog list, and the record shows it while it waits to be sent again', async () => {
    let locked = true;
    const invoke = installInvoke({
      'plugin:dialog|open': () => '/tmp/a.txt',
      attach_file: () => '1_a.txt',
      update_kanban_attachments: () => {
        if (locked) throw 'database is locked';
        return null;
      },
    });
    vi.spyOn(console, 'error').mockImplementation(() => {});
    useItemsStore.setState({ kanban: board({ ready: ['c1'] }) });
    render(<KanbanCardModal item={useItemsStore.getState().kanban.ready[0]} currentColumn="ready" {...kanbanProps()} />);
    fireEvent.click(screen.getByText('파일 첨부'));
    await screen.findByText('a.txt');
    await act(async () => {});
    expect(useItemsStore.getState().kanban.ready[0].attachments).toBe('["1_a.txt"]');
    expect(Object.keys(useItemsStore.getState().unsavedWrites)).toEqual(['attachments:c1']);
    locked = false;
    await act(() => flushHeldSaves());
    expect(argsOf(invoke, 'update_kanban_attachments')).toEqual([
      { id: 'c1', attachments: '["1_a.txt"]' },
      { id: 'c1', attachments: '["1_a.txt"]' },
    ]);
    expect(useItemsStore.getState().unsavedWrites).toEqual({});
  });
});


describe('a description over 1 MiB', () => {
  const atLimit = `${'가'.repeat(349_525)}a`;
  const overLimit = `${atLimit}b`;
  const stored = card('c1', 'ready', { text: 'T', description: '저장된 설명' });

  // One set of callbacks serves both dialogs.
  const callbacks = () => ({ ...brainDumpProps(), onDelete: vi.fn() });
  type Callbacks = ReturnType<typeof callbacks>;

  it.each([
    { dialog: 'a new note', draw: (p: Callbacks) => <BrainDumpModal item={null} {...p} />, submit: '추가', sent: 'onCreate' as const },
    { dialog: 'a note', draw: (p: Callbacks) => <BrainDumpModal item={note('n1', { description: '저장된 설명' })} {...p} />, submit: '저장', sent: 'onSave' as const },
    { dialog: 'a new card', draw: (p: Callbacks) => <KanbanCardModal item={null} currentColumn="ready" {...p} />, submit: '추가', sent: 'onCreate' as const },
    { dialog: 'a card', draw: (p: Callbacks) => <KanbanCardModal item={stored} currentColumn="ready" {...p} />, submit: '저장', sent: 'onSave' as const },
  ])('is refused in the dialog of $dialog with everything typed kept; at the limit it goes', ({ draw, submit, sent }) => {
    const props = callbacks();
    render(draw(props));
    fireEvent.change(getTitle(), { target: { value: '제목' } });
    if (!screen.queryByPlaceholderText('마크다운으로 상세 내용을 작성하세요...')) fireEvent.click(screen.getByText('편집'));
    const editor = screen.getByPlaceholderText('마크다운으로 상세 내용을 작성하세요...') as HTMLTextAreaElement;
    fireEvent.change(editor, { target: { value: overLimit } });
    fireEvent.click(screen.getByText(submit));
    expect(screen.getByRole('alert').textContent).toBe('설명이 너무 깁니다: 1 MiB까지 저장할 수 있습니다');
    expect(props[sent]).not.toHaveBeenCalled();
    expect(props.onClose).not.toHaveBeenCalled();
    expect(editor.value).toBe(overLimit);
    expect(getTitle().value).toBe('제목');

    fireEvent.change(editor, { target: { value: atLimit } });
    expect(screen.queryByRole('alert')).toBeNull();
    fireEvent.click(screen.getByText(submit));
    expect(new TextEncoder().encode(atLimit).length).toBe(DESCRIPTION_MAX_BYTES);
    expect(props[sent]).toHaveBeenCalledTimes(1);
    expect(JSON.stringify(vi.mocked(props[sent]).mock.calls[0])).toContain(atLimit.slice(-3));
  });
});

// An add that failed is held by its dialog; a title emptied since must neither stop it
// from going again nor leave the quit waiting on something it can never send.
describe('a held add whose title was emptied since', () => {
  it.each([
    { dialog: 'note', what: '메모', command: 'add_brain_dump_item' },
    { dialog: 'card', what: '카드', command: 'add_kanban_item' },
  ])('goes again, in the wait and from the dialog, with the $dialog title that was asked for', async ({ dialog, what, command }) => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    let locked = true;
    const invoke = installInvoke({
      [command]: ({ text }) => {
        if (locked) throw 'database is locked';
        return dialog === 'note' ? note('n9', { text: String(text) }) : card('c9', 'ready', { text: String(text) });
      },
    });
    const onClose = vi.fn();
    const onCreate = (text: string, description: string, ...rest: string[]) =>
      dialog === 'note'
        ? useItemsStore.getState().addBrainDump(text, description, rest[0])
        : useItemsStore.getState().addKanban(text, rest[0], description, rest[1]);
    render(
      dialog === 'note' ? (
        <BrainDumpModal item={null} {...brainDumpProps()} onClose={onClose} onCreate={onCreate} />
      ) : (
        <KanbanCardModal item={null} currentColumn="ready" {...kanbanProps()} onClose={onClose} onCreate={onCreate} />
      ),
    );
    fireEvent.change(getTitle(), { target: { value: '  잠긴 동안 쓴 것 ' } });
    fireEvent.click(screen.getByText('추가'));
    await screen.findByRole('alert');
    fireEvent.change(getTitle(), { target: { value: '' } });

    const quitting = beginQuit();
    expect(useHeldSavesStore.getState().held.map((h) => h.name)).toEqual([`${what} "잠긴 동안 쓴 것" 추가`]);
    await act(() => quitting);
    expect(quitStage()).toBe('waiting');
    expect(argsOf(invoke, command).map((a) => (a as { text: string }).text)).toEqual(['잠긴 동안 쓴 것', '잠긴 동안 쓴 것']);

    locked = false;
    await act(() => sendHeldSave(ADD_FAILURES[dialog === 'note' ? 'brain-dump' : 'kanban']));
    await waitFor(() => expect(onClose).toHaveBeenCalled());
    expect(argsOf(invoke, command).map((a) => (a as { text: string }).text)).toEqual(['잠긴 동안 쓴 것', '잠긴 동안 쓴 것', '잠긴 동안 쓴 것']);
    const stored = dialog === 'note' ? useItemsStore.getState().brainDump : useItemsStore.getState().kanban.ready;
    expect(stored.map((i) => i.text)).toEqual(['잠긴 동안 쓴 것']);
  });
});

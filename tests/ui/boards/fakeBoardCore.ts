import type { ArchivedItem, BrainDumpItem, KanbanItem } from '@/client/types';
import { installInvoke, type Handler, type InvokeMock } from '../support/invoke';

type Status = 'active' | 'archived' | 'deleted';
interface Row {
  id: string;
  source: 'brain_dump' | 'kanban';
  text: string;
  description: string;
  done: boolean;
  column: string;
  sortOrder: number;
  attachments: string;
  status: Status;
  deletedAt: string | null;
  createdAt: string;
}

const NO_ROWS = 'Query returned no rows';

// A small stand-in for the core's two board tables: every add and every move between the
// boards makes a row under a fresh id, as the real commands do, so the store's id
// following is exercised for real.
export class FakeBoardCore {
  rows: Row[] = [];
  private next = 0;
  invoke: InvokeMock;

  constructor(extra: Record<string, Handler> = {}) {
    this.invoke = installInvoke({ ...this.handlers(), ...extra });
  }

  newId(): string {
    this.next += 1;
    return `id${this.next}`;
  }

  note(id: string): Row | undefined {
    return this.rows.find((r) => r.id === id && r.source === 'brain_dump');
  }

  card(id: string): Row | undefined {
    return this.rows.find((r) => r.id === id && r.source === 'kanban');
  }

  active(source: Row['source']): Row[] {
    return this.rows.filter((r) => r.source === source && r.status === 'active');
  }

  calls(name: string): Record<string, unknown>[] {
    return this.invoke.mock.calls.filter((c) => c[0] === name).map((c) => (c[1] ?? {}) as Record<string, unknown>);
  }

  private asNote(r: Row): BrainDumpItem {
    return { id: r.id, text: r.text, done: r.done, description: r.description, attachments: r.attachments, createdAt: r.createdAt };
  }

  private asCard(r: Row): KanbanItem {
    return {
      id: r.id,
      text: r.text,
      columnName: r.column,
      sortOrder: r.sortOrder,
      description: r.description,
      attachments: r.attachments,
      createdAt: r.createdAt,
    };
  }

  private nextPosition(column: string): number {
    return this.rows.filter((r) => r.source === 'kanban' && r.column === column).length;
  }

  addNote(text: string, description = ''): BrainDumpItem {
    const row: Row = {
      id: this.newId(), source: 'brain_dump', text, description, done: false, column: '', sortOrder: 0,
      attachments: '[]', status: 'active', deletedAt: null, createdAt: '2026-03-07 01:02:03',
    };
    this.rows.push(row);
    return this.asNote(row);
  }

  addCard(text: string, column: string, description = ''): KanbanItem {
    const row: Row = {
      id: this.newId(), source: 'kanban', text, description, done: false, column, sortOrder: this.nextPosition(column),
      attachments: '[]', status: 'active', deletedAt: null, createdAt: '2026-03-07 01:02:03',
    };
    this.rows.push(row);
    return this.asCard(row);
  }

  archived(status: Status): ArchivedItem[] {
    return this.rows
      .filter((r) => r.status === status)
      .map((r) => ({
        id: r.id, text: r.text, description: r.description, source: r.source,
        status: status as 'archived' | 'deleted', deletedAt: r.deletedAt, createdAt: r.createdAt,
      }));
  }

  private find(id: unknown, source: unknown): Row | undefined {
    return this.rows.find((r) => r.id === id && r.source === source);
  }

  private handlers(): Record<string, Handler> {
    const setStatus = (source: Row['source'], status: Status) => (a: Record<string, unknown>) => {
      const row = this.find(a.id, source);
      if (row) {
        row.status = status;
        row.deletedAt = status === 'deleted' ? '2026-03-07 01:02:03' : null;
      }
      return null;
    };
    return {
      get_brain_dump_items: () => this.active('brain_dump').map((r) => this.asNote(r)),
      get_kanban_items: () => {
        const board: Record<string, KanbanItem[]> = { backlog: [], ready: [], inProgress: [], review: [], done: [] };
        for (const r of [...this.active('kanban')].sort((x, y) => x.sortOrder - y.sortOrder)) {
          board[r.column]?.push(this.asCard(r));
        }
        return board;
      },
      add_brain_dump_item: (a) => this.addNote(a.text as string, a.description as string),
      add_kanban_item: (a) => this.addCard(a.text as string, a.column as string, a.description as string),
      update_brain_dump_item: (a) => {
        const row = this.find(a.id, 'brain_dump');
        if (row) Object.assign(row, { text: a.text, description: a.description });
        return null;
      },
      update_kanban_item: (a) => {
        const row = this.find(a.id, 'kanban');
        if (row) Object.assign(row, { text: a.text, description: a.description });
        return null;
      },
      toggle_brain_dump_item: (a) => {
        const row = this.find(a.id, 'brain_dump');
        if (row) row.done = !row.done;
        return null;
      },
      delete_brain_dump_item: setStatus('brain_dump', 'deleted'),
      delete_kanban_item: setStatus('kanban', 'deleted'),
      archive_item: (a) => setStatus(a.source as Row['source'], 'archived')(a),
      restore_item: (a) => setStatus(a.source as Row['source'], 'active')(a),
      permanent_delete_item: (a) => {
        this.rows = this.rows.filter((r) => !(r.id === a.id && r.source === a.source));
        return null;
      },
      move_kanban_item: (a) => {
        const row = this.find(a.id, 'kanban');
        if (row) Object.assign(row, { column: a.toColumn, sortOrder: this.nextPosition(a.toColumn as string) });
        return null;
      },
      reorder_kanban_items: (a) => {
        (a.ids as string[]).forEach((id, i) => {
          const row = this.find(id, 'kanban');
          if (row) row.sortOrder = i;
        });
        return null;
      },
      brain_dump_to_kanban: (a) => {
        const row = this.find(a.id, 'brain_dump');
        if (!row) throw NO_ROWS;
        this.rows = this.rows.filter((r) => r !== row);
        const column = (a.targetColumn as string | null) || 'backlog';
        return this.addCard(row.text, column, row.description);
      },
      kanban_to_brain_dump: (a) => {
        const row = this.find(a.id, 'kanban');
        if (!row) throw NO_ROWS;
        this.rows = this.rows.filter((r) => r !== row);
        return this.addNote(row.text, row.description);
      },
      update_brain_dump_attachments: (a) => {
        const row = this.find(a.id, 'brain_dump');
        if (row) row.attachments = a.attachments as string;
        return null;
      },
      update_kanban_attachments: (a) => {
        const row = this.find(a.id, 'kanban');
        if (row) row.attachments = a.attachments as string;
        return null;
      },
      get_archived_items: () => this.archived('archived'),
      get_trashed_items: () => this.archived('deleted'),
      empty_trash: () => {
        this.rows = this.rows.filter((r) => r.status !== 'deleted');
        return null;
      },
    };
  }
}

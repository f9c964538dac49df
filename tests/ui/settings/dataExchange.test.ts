import { describe, expect, it, vi } from 'vitest';
import type { TimeBlock } from '@/client/types';
import { useDayStore } from '@/day/useDayStore';
import { exportBackup, importCalendar, type ExportKind } from '@/settings/dataExchange';
import { useUndoStore } from '@/shared/useUndoStore';
import { useViewStore } from '@/shared/useViewStore';
import { commandNames, installInvoke, type Handler } from '../support/invoke';

const block = (id: string, startSlot: number, endSlot: number, title: string): TimeBlock => ({
  id,
  startSlot,
  endSlot,
  title,
  category: 'meeting',
});

const BLOCKS = [block('ics17000000000000', 10, 12, 'Standup'), block('ics17000000000001', 14, 16, '회의'), block('ics17000000000002', 20, 21, 'Review')];

function withCore(extra: Record<string, Handler>) {
  return installInvoke({
    'plugin:dialog|open': () => '/home/me/calendar.ics',
    import_ics: () => BLOCKS,
    get_priorities: () => [],
    get_time_blocks: () => BLOCKS,
    ...extra,
  });
}

describe('importCalendar', () => {
  it('asks for one ICS file, lets the core store its blocks into the viewed day, then reloads that day', async () => {
    useViewStore.setState({ viewDate: new Date(2020, 5, 15, 13) });
    const invoke = withCore({});
    const report = vi.fn();
    await importCalendar(report);
    expect(invoke.mock.calls.map((c) => [c[0], c[1]])).toEqual([
      ['plugin:dialog|open', { options: { filters: [{ name: 'ICS Calendar', extensions: ['ics'] }], multiple: false } }],
      ['import_ics', { path: '/home/me/calendar.ics', date: '2020-06-15' }],
      ['get_priorities', { date: '2020-06-15' }],
      ['get_time_blocks', { date: '2020-06-15' }],
    ]);
    expect(report.mock.calls).toEqual([['3개 일정을 가져왔습니다!', 'success']]);
    expect(useDayStore.getState().timeBlocks).toEqual(BLOCKS);
    expect(useDayStore.getState().dayKey).toBe('2020-06-15');
    expect(useUndoStore.getState().past).toEqual([]);
  });

  it.each([
    ['null', null],
    ['a list', ['/a.ics', '/b.ics']],
  ])('stops without a word when the dialog answers %s', async (_, answer) => {
    const invoke = withCore({ 'plugin:dialog|open': () => answer });
    const report = vi.fn();
    await importCalendar(report);
    expect(commandNames(invoke)).toEqual(['plugin:dialog|open']);
    expect(report).not.toHaveBeenCalled();
  });

  it('reports a file without events for the day as an error and saves nothing', async () => {
    const invoke = withCore({ import_ics: () => [] });
    const report = vi.fn();
    await importCalendar(report);
    expect(commandNames(invoke)).toEqual(['plugin:dialog|open', 'import_ics']);
    expect(report.mock.calls).toEqual([['해당 날짜의 일정이 없습니다.', 'error']]);
  });

  it.each([
    ['the dialog fails', { 'plugin:dialog|open': () => Promise.reject('dialog unavailable') }, 'dialog unavailable'],
    [
      'the file cannot be read',
      { import_ics: () => Promise.reject('파일을 읽을 수 없습니다: No such file or directory (os error 2)') },
      '파일을 읽을 수 없습니다: No such file or directory (os error 2)',
    ],
    ['an error object is thrown', { import_ics: () => Promise.reject(new Error('bridge closed')) }, 'bridge closed'],
  ])('reports "가져오기 실패: " when %s', async (_, handlers, text) => {
    withCore(handlers as Record<string, Handler>);
    const report = vi.fn();
    await importCalendar(report);
    expect(report.mock.calls).toEqual([[`가져오기 실패: ${text}`, 'error']]);
  });

  it('reports a failed import and does not reload the day', async () => {
    const invoke = withCore({ import_ics: () => Promise.reject('database is locked') });
    const report = vi.fn();
    await importCalendar(report);
    expect(commandNames(invoke)).toEqual(['plugin:dialog|open', 'import_ics']);
    expect(report.mock.calls).toEqual([['가져오기 실패: database is locked', 'error']]);
  });
});

describe('exportBackup', () => {
  it.each([
    ['json', 'JSON', 'quelmora-backup.json', 'export_json', 'JSON 내보내기 완료!'],
    ['csv', 'CSV', 'quelmora-backup.csv', 'export_csv', 'CSV 내보내기 완료!'],
  ] as const)('%s: asks where to save, exports there and reports success', async (kind, filter, fileName, command, done) => {
    const invoke = installInvoke({ 'plugin:dialog|save': () => `/home/me/${fileName}`, [command]: () => null });
    const report = vi.fn();
    await exportBackup(kind, report);
    expect(invoke.mock.calls.map((c) => [c[0], c[1]])).toEqual([
      ['plugin:dialog|save', { options: { filters: [{ name: filter, extensions: [kind] }], defaultPath: fileName } }],
      [command, { path: `/home/me/${fileName}` }],
    ]);
    expect(report.mock.calls).toEqual([[done, 'success']]);
  });

  it.each(['json', 'csv'] as const)('%s: a cancelled dialog exports nothing and reports nothing', async (kind) => {
    const invoke = installInvoke({ 'plugin:dialog|save': () => null });
    const report = vi.fn();
    await exportBackup(kind, report);
    expect(commandNames(invoke)).toEqual(['plugin:dialog|save']);
    expect(report).not.toHaveBeenCalled();
  });

  const failures: [ExportKind, Record<string, Handler>, string][] = [
    [
      'json',
      { 'plugin:dialog|save': () => '/x.json', export_json: () => Promise.reject('파일 저장 실패: Permission denied (os error 13)') },
      '파일 저장 실패: Permission denied (os error 13)',
    ],
    ['csv', { 'plugin:dialog|save': () => Promise.reject('dialog unavailable') }, 'dialog unavailable'],
  ];
  it.each(failures)('%s: a failure is reported with "내보내기 실패: "', async (kind, handlers, text) => {
    installInvoke(handlers);
    const report = vi.fn();
    await exportBackup(kind, report);
    expect(report.mock.calls).toEqual([[`내보내기 실패: ${text}`, 'error']]);
  });
});

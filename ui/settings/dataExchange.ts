import { commandClient } from '../client/commandClient';
import { openFileDialog, saveFileDialog } from '../client/dialogs';
import { useDayStore } from '../day/useDayStore';
import { toDateKey } from '../shared/dates';
import { reportError, reportSuccess } from '../shared/reportError';
import { useViewStore } from '../shared/useViewStore';
import { errorText, type Report } from './statusMessage';

// The events land on the viewed day whatever it is; the import does not ask whether that
// day may be edited. The core stores all of the calendar's blocks or none in the one
// import call, so the import leaves no undo entries behind and never half a calendar.
export async function importCalendar(report: Report): Promise<void> {
  try {
    const path = await openFileDialog({ filters: [{ name: 'ICS Calendar', extensions: ['ics'] }], multiple: false });
    if (typeof path !== 'string') return;
    const date = toDateKey(useViewStore.getState().viewDate);
    const blocks = await commandClient.importIcs(path, date);
    if (blocks.length === 0) {
      report('해당 날짜의 일정이 없습니다.', 'error');
      return;
    }
    reportSuccess('Failed to import calendar:');
    await useDayStore.getState().loadDay(date);
    report(`${blocks.length}개 일정을 가져왔습니다!`, 'success');
  } catch (error) {
    reportError('Failed to import calendar:', error);
    report(`가져오기 실패: ${errorText(error)}`, 'error');
  }
}

export type ExportKind = 'json' | 'csv';

const EXPORTS = {
  json: { filter: 'JSON', fileName: 'quelmora-backup.json', run: commandClient.exportJson, done: 'JSON 내보내기 완료!' },
  csv: { filter: 'CSV', fileName: 'quelmora-backup.csv', run: commandClient.exportCsv, done: 'CSV 내보내기 완료!' },
} as const;

export async function exportBackup(kind: ExportKind, report: Report): Promise<void> {
  const target = EXPORTS[kind];
  try {
    const path = await saveFileDialog({ filters: [{ name: target.filter, extensions: [kind] }], defaultPath: target.fileName });
    if (!path) return;
    await target.run(path);
    reportSuccess('Failed to export:');
    report(target.done, 'success');
  } catch (error) {
    reportError('Failed to export:', error);
    report(`내보내기 실패: ${errorText(error)}`, 'error');
  }
}

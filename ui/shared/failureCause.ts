// What a failed save tells the user: the core's text names the cause in the database's
// words ("database is locked"), which most users cannot act on. The common causes are
// said in Korean, with the core's text after them for whoever needs to look further.
const CAUSES: ReadonlyArray<readonly [RegExp, string]> = [
  [/database (table )?is locked|database is busy/i, '다른 프로그램이 데이터 파일을 사용하고 있습니다'],
  [/database or disk is full|disk is full|no space left/i, '디스크에 남은 공간이 없습니다'],
  [/readonly database|read-only file system|permission denied/i, '데이터 파일에 쓸 수 없습니다'],
  [/disk I\/O error/i, '데이터 파일을 읽거나 쓰는 중 디스크 오류가 났습니다'],
  [/malformed|not a database|corrupt/i, '데이터 파일이 손상되었습니다'],
];

// What the page was doing when the core failed, for a cause none of the above names.
const UNKNOWN_CAUSE = {
  save: '데이터를 저장하는 중 문제가 생겼습니다',
  load: '데이터를 불러오는 중 문제가 생겼습니다',
} as const;

const HANGUL = /[\uac00-\ud7a3]/;

// The core's Korean texts already speak to the user ("데이터 파일에 쓸 수 없습니다: ...",
// "시작 시간이 종료 시간보다 앞서야 합니다") and are shown as they are.
export function failureCause(coreText: string, doing: keyof typeof UNKNOWN_CAUSE = 'save'): string {
  if (HANGUL.test(coreText)) return coreText;
  const known = CAUSES.find(([pattern]) => pattern.test(coreText));
  return `${known ? known[1] : UNKNOWN_CAUSE[doing]} (${coreText})`;
}

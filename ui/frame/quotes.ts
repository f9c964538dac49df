export interface Quote {
  text: string;
  author: string;
}

// Only the saying is ever shown.
export const QUOTES: Quote[] = [
  { text: '작은 걸음이 모여 먼 길이 된다', author: '속담' },
  { text: '오늘 할 일을 내일로 미루지 말라', author: '속담' },
  { text: '시작이 반이다', author: '속담' },
  { text: '천천히 가도 멈추지만 않으면 된다', author: '격언' },
  { text: '계획 없는 목표는 바람일 뿐이다', author: '격언' },
  { text: '하루를 다스리는 사람이 삶을 다스린다', author: '격언' },
  { text: '가장 중요한 일부터 먼저 하라', author: '격언' },
];

// A fixed pick per day of the month, so the quote stays put for the whole day.
export function quoteIndexForDay(dayOfMonth: number): number {
  return Math.floor(Math.abs(Math.sin(dayOfMonth * 9301 + 49297)) * QUOTES.length);
}

export function quoteOfTheDay(): Quote {
  return QUOTES[quoteIndexForDay(new Date().getDate())];
}

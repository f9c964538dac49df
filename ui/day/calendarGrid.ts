export interface MonthGrid {
  year: number;
  month: number; // 0 for January
  leadingBlanks: number;
  dayCount: number;
}

export function monthGrid(viewDate: Date): MonthGrid {
  const year = viewDate.getFullYear();
  const month = viewDate.getMonth();
  return {
    year,
    month,
    leadingBlanks: new Date(year, month, 1).getDay(),
    dayCount: new Date(year, month + 1, 0).getDate(),
  };
}

const pad2 = (n: number) => String(n).padStart(2, '0');

export function dayKeyOf(year: number, month: number, day: number): string {
  return `${year}-${pad2(month + 1)}-${pad2(day)}`;
}

export function monthTitle(year: number, month: number): string {
  return `${year}년 ${month + 1}월`;
}

// Local midnight of the first day; the Date constructor rolls month -1 and 12 into the
// neighbouring years.
export function firstOfMonth(year: number, month: number, offset: number): Date {
  return new Date(year, month + offset, 1);
}

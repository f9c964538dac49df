export interface Category {
  id: string;
  label: string;
  color: string;
}

// The order here is the order of the legend and of every category picker.
export const CATEGORIES: readonly Category[] = [
  { id: 'work', label: '업무', color: '#85B7EB' },
  { id: 'meeting', label: '회의', color: '#F0997B' },
  { id: 'personal', label: '개인', color: '#97C459' },
  { id: 'study', label: '학습', color: '#ED93B1' },
  { id: 'health', label: '건강', color: '#FAC775' },
  { id: 'etc', label: '기타', color: '#AFA9EC' },
];

// A category the table does not know (an old file, a hand-edited database) is drawn
// as work rather than without colour.
export function categoryOf(id: string): Category {
  return CATEGORIES.find((c) => c.id === id) ?? CATEGORIES[0];
}

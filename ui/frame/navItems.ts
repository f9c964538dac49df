import { Archive, ChartColumn, LayoutGrid, Settings, Trash2, type LucideIcon } from 'lucide-react';
import type { Tab } from '../shared/useViewStore';

export interface NavItem {
  key: Tab;
  label: string;
  icon: LucideIcon;
}

export const NAV_ITEMS: NavItem[] = [
  { key: 'planner', label: '플래너', icon: LayoutGrid },
  { key: 'archive', label: '보관함', icon: Archive },
  { key: 'trash', label: '휴지통', icon: Trash2 },
  { key: 'stats', label: '통계', icon: ChartColumn },
  { key: 'settings', label: '설정', icon: Settings },
];

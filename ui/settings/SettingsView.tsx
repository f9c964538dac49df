import { Bell, Download, Keyboard, Palette, Tag, Upload } from 'lucide-react';
import { useTheme } from '../shared/useTheme';
import { CalendarImport } from './CalendarImport';
import { DefaultCategoryPicker } from './DefaultCategoryPicker';
import { ExportButtons } from './ExportButtons';
import { NotificationSwitch } from './NotificationSwitch';
import { SettingsSection } from './SettingsSection';
import { ShortcutList } from './ShortcutList';
import { StatusLine } from './StatusLine';
import { themeButtonText } from './themeLabel';
import { useStatusMessage } from './useStatusMessage';

const ICON_SIZE = 13;

export function SettingsView() {
  const { theme, toggleTheme } = useTheme();
  const [message, report] = useStatusMessage();
  return (
    <div className="settings-view" style={{ maxWidth: 640 }}>
      <SettingsSection title="테마" icon={<Palette size={ICON_SIZE} />}>
        <button type="button" className="planner-btn" style={{ width: '100%' }} onClick={toggleTheme}>
          {themeButtonText(theme)}
        </button>
      </SettingsSection>
      <SettingsSection title="알림" icon={<Bell size={ICON_SIZE} />}>
        <NotificationSwitch />
      </SettingsSection>
      <SettingsSection title="기본 카테고리" icon={<Tag size={ICON_SIZE} />}>
        <DefaultCategoryPicker />
      </SettingsSection>
      <SettingsSection title="가져오기" icon={<Upload size={ICON_SIZE} />}>
        <CalendarImport report={report} />
      </SettingsSection>
      <SettingsSection title="내보내기" icon={<Download size={ICON_SIZE} />}>
        <ExportButtons report={report} />
      </SettingsSection>
      <SettingsSection title="키보드 단축키" icon={<Keyboard size={ICON_SIZE} />}>
        <ShortcutList />
      </SettingsSection>
      <StatusLine message={message} />
    </div>
  );
}

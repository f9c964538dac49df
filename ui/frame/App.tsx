import { useEffect, useRef } from 'react';
import { ArchiveView } from '../boards/ArchiveView';
import { warmMarkdownWorker } from '../boards/markdownProgressive';
import { warmMarkdownRenderer } from '../boards/markdownRender';
import { TrashView } from '../boards/TrashView';
import { useItemsStore } from '../boards/useItemsStore';
import { useCarryOver } from '../day/carryOver';
import { CarryOverOffer } from '../day/CarryOverDialog';
import { useDayStore } from '../day/useDayStore';
import { useNextBlockNotifications } from '../day/useNextBlockNotifications';
import { SettingsView } from '../settings/SettingsView';
import { todayKey } from '../shared/dates';
import { useViewStore, type Tab } from '../shared/useViewStore';
import { useWhenIdle } from '../shared/useWhenIdle';
import { StatsView } from '../stats/StatsView';
import { CommandPalette } from './CommandPalette';
import { ContextMenu } from './ContextMenu';
import { ErrorNotices } from './ErrorNotices';
import { Header } from './Header';
import { LoadingScreen } from './LoadingScreen';
import { MidnightRollover } from './MidnightRollover';
import { Planner } from './Planner';
import { Sidebar } from './Sidebar';
import { UndoToast } from './UndoToast';
import { useGlobalShortcuts } from './useGlobalShortcuts';

// Each tab's view is made anew whenever its tab is chosen; the archive and the trash rely
// on this to list their rows afresh.
function TabView({ tab }: { tab: Tab }) {
  if (tab === 'planner') return <Planner />;
  if (tab === 'archive') return <ArchiveView />;
  if (tab === 'trash') return <TrashView />;
  if (tab === 'stats') return <StatsView />;
  if (tab === 'settings') return <SettingsView />;
  return null;
}

export function App() {
  const tab = useViewStore((s) => s.tab);
  const dayLoaded = useDayStore((s) => s.loaded);
  const itemsLoaded = useItemsStore((s) => s.loaded);
  const carryOver = useCarryOver();
  const { checkCarryOver } = carryOver;
  const started = useRef(false);

  useGlobalShortcuts();
  useNextBlockNotifications();
  useWhenIdle(warmMarkdownRenderer, dayLoaded && itemsLoaded);
  useWhenIdle(warmMarkdownWorker, dayLoaded && itemsLoaded);

  // Started side by side; each store applies its own reply when it arrives.
  useEffect(() => {
    if (started.current) return;
    started.current = true;
    void useDayStore.getState().loadDay(todayKey());
    void useItemsStore.getState().loadPersistentData();
    void useViewStore.getState().loadDatesWithData();
    void checkCarryOver();
  }, [checkCarryOver]);

  return (
    <>
      <MidnightRollover />
      {!dayLoaded || !itemsLoaded ? (
        <LoadingScreen />
      ) : (
        <div className="app-shell">
          <Sidebar />
          <main className="app-main">
            <Header />
            <ErrorNotices />
            <TabView tab={tab} />
          </main>
          <CarryOverOffer carryOver={carryOver} />
          <UndoToast />
          <ContextMenu />
          <CommandPalette />
        </div>
      )}
    </>
  );
}

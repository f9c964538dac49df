import { create } from 'zustand';

interface DropAnnouncementState {
  text: string;
  say: (text: string) => void;
}

// How the last board drop ended, for screen readers. A store of its own, so that telling
// it draws the live region alone, not the drag context around the boards.
export const useDropAnnouncementStore = create<DropAnnouncementState>()((set) => ({
  text: '',
  say: (text) => set({ text }),
}));

export function DropAnnouncement() {
  const text = useDropAnnouncementStore((s) => s.text);
  return (
    <div className="sr-only" role="status" aria-live="assertive" aria-atomic="true" data-drop-announcement="">
      {text}
    </div>
  );
}

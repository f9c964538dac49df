export type ShortcutAction = 'escape' | 'togglePalette' | 'newBlock' | 'undo' | 'redo' | 'goToday' | 'planner' | 'stats';

export interface KeyPress {
  key: string;
  ctrlKey: boolean;
  metaKey: boolean;
  shiftKey: boolean;
}

export interface ShortcutMatch {
  action: ShortcutAction;
  preventDefault: boolean;
}

interface Binding {
  key: string;
  matches: (press: KeyPress, modifier: boolean) => boolean;
  action: ShortcutAction;
  preventDefault: boolean;
}

// Tried in order; the key is the character the press produces, so Caps Lock or Shift
// change what matches (Ctrl+Shift+Z gives "Z", which is redo).
const BINDINGS: Binding[] = [
  { key: 'Escape', matches: () => true, action: 'escape', preventDefault: false },
  { key: 'k', matches: (_, mod) => mod, action: 'togglePalette', preventDefault: true },
  { key: 'n', matches: (_, mod) => mod, action: 'newBlock', preventDefault: true },
  { key: 'z', matches: (p, mod) => mod && !p.shiftKey, action: 'undo', preventDefault: true },
  { key: 'Z', matches: (p, mod) => mod && p.shiftKey, action: 'redo', preventDefault: true },
  { key: 't', matches: (_, mod) => mod, action: 'goToday', preventDefault: true },
  { key: '1', matches: (_, mod) => mod, action: 'planner', preventDefault: true },
  { key: '2', matches: (_, mod) => mod, action: 'stats', preventDefault: true },
];

export function matchShortcut(press: KeyPress): ShortcutMatch | null {
  const modifier = press.ctrlKey || press.metaKey;
  for (const binding of BINDINGS) {
    if (press.key === binding.key && binding.matches(press, modifier)) {
      return { action: binding.action, preventDefault: binding.preventDefault };
    }
  }
  return null;
}

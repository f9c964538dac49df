import { describe, expect, it } from 'vitest';
import { matchShortcut } from '@/frame/shortcuts';

const press = (key: string, mods: { ctrl?: boolean; meta?: boolean; shift?: boolean } = {}) => ({
  key,
  ctrlKey: !!mods.ctrl,
  metaKey: !!mods.meta,
  shiftKey: !!mods.shift,
});

describe('shortcut table', () => {
  it.each([
    ['Escape', press('Escape'), 'escape', false],
    ['Ctrl+Escape', press('Escape', { ctrl: true, shift: true }), 'escape', false],
    ['Ctrl+K', press('k', { ctrl: true }), 'togglePalette', true],
    ['Meta+K', press('k', { meta: true }), 'togglePalette', true],
    ['Ctrl+N', press('n', { ctrl: true }), 'newBlock', true],
    ['Ctrl+Z', press('z', { ctrl: true }), 'undo', true],
    ['Ctrl+Shift+Z', press('Z', { ctrl: true, shift: true }), 'redo', true],
    ['Meta+Shift+Z', press('Z', { meta: true, shift: true }), 'redo', true],
    ['Ctrl+T', press('t', { ctrl: true }), 'goToday', true],
    ['Ctrl+1', press('1', { ctrl: true }), 'planner', true],
    ['Ctrl+2', press('2', { ctrl: true }), 'stats', true],
  ])('%s', (_name, key, action, preventDefault) => {
    expect(matchShortcut(key)).toEqual({ action, preventDefault });
  });

  it.each([
    ['K without a modifier', press('k')],
    ['Z without a modifier', press('z')],
    ['Caps Lock + Ctrl+K', press('K', { ctrl: true })],
    ['Caps Lock + Ctrl+N', press('N', { ctrl: true })],
    ['Caps Lock + Ctrl+T', press('T', { ctrl: true })],
    ['Caps Lock + Ctrl+Z', press('Z', { ctrl: true })],
    ['Ctrl+Shift+1 producing "!"', press('!', { ctrl: true, shift: true })],
    ['Ctrl+3', press('3', { ctrl: true })],
    ['Ctrl+Shift with a lower-case z', press('z', { ctrl: true, shift: true })],
    ['Enter', press('Enter', { ctrl: true })],
  ])('%s matches nothing', (_name, key) => {
    expect(matchShortcut(key)).toBeNull();
  });
});

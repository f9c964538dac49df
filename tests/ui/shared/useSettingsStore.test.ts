import { describe, expect, it, vi } from 'vitest';
import { clampLeftWidth, DEFAULT_LEFT_WIDTH, plannerColumns } from '@/shared/layout';
import { privilegedAccessWord } from '@/shared/privilegedAccess';
import { readStoredSettings, useSettingsStore } from '@/shared/useSettingsStore';

function setInnerWidth(width: number) {
  Object.defineProperty(window, 'innerWidth', { configurable: true, value: width });
}

describe('stored settings at start', () => {
  it('starts with reminders on, "work", 260 px, backlog closed and privileged mode off', async () => {
    vi.resetModules();
    const { useSettingsStore: fresh } = await import('@/shared/useSettingsStore');
    const s = fresh.getState();
    expect([s.notificationsEnabled, s.defaultCategory, s.leftWidth, s.backlogOpen, s.privilegedMode]).toEqual([
      true,
      'work',
      DEFAULT_LEFT_WIDTH,
      false,
      false,
    ]);
  });

  it('reads what the page stored when it was created', async () => {
    localStorage.setItem('quelmora-notifications', 'false');
    localStorage.setItem('quelmora-default-category', 'study');
    localStorage.setItem('quelmora-left-width', '150');
    localStorage.setItem('quelmora-backlog-open', 'true');
    vi.resetModules();
    const { useSettingsStore: fresh } = await import('@/shared/useSettingsStore');
    expect(fresh.getState()).toMatchObject({
      notificationsEnabled: false,
      defaultCategory: 'study',
      leftWidth: 150,
      backlogOpen: true,
      privilegedMode: false,
    });
  });

  it.each([
    ['notifications', 'quelmora-notifications', 'FALSE', 'notificationsEnabled', true],
    ['notifications', 'quelmora-notifications', '0', 'notificationsEnabled', true],
    ['category', 'quelmora-default-category', '', 'defaultCategory', 'work'],
    ['category', 'quelmora-default-category', 'nonsense', 'defaultCategory', 'nonsense'],
    ['width', 'quelmora-left-width', 'abc', 'leftWidth', 260],
    ['width', 'quelmora-left-width', '0', 'leftWidth', 260],
    ['width', 'quelmora-left-width', '', 'leftWidth', 260],
    ['width', 'quelmora-left-width', '5000', 'leftWidth', 5000],
    ['backlog', 'quelmora-backlog-open', 'TRUE', 'backlogOpen', false],
    ['backlog', 'quelmora-backlog-open', 'false', 'backlogOpen', false],
  ] as const)('%s: stored %s=%j starts as %s %j', (_what, key, stored, field, expected) => {
    localStorage.setItem(key, stored);
    expect(readStoredSettings(localStorage)[field]).toBe(expected);
  });
});

describe('left column width', () => {
  it.each([
    [150, 1200, 200],
    [1000, 1200, 780],
    [500, 1200, 500],
    [780.5, 1200, 780],
    [300, 1000, 300],
    [1000, 999, 649],
    [250, 250, 200],
  ])('request %d in a %d px window gives %d', (requested, inner, expected) => {
    expect(clampLeftWidth(requested, inner)).toBe(expected);
  });

  it('setLeftWidth stores the clamped width and sets it', () => {
    setInnerWidth(1200);
    useSettingsStore.getState().setLeftWidth(1000);
    expect(localStorage.getItem('quelmora-left-width')).toBe('780');
    expect(useSettingsStore.getState().leftWidth).toBe(780);
    useSettingsStore.getState().setLeftWidth(150);
    expect(localStorage.getItem('quelmora-left-width')).toBe('200');
    expect(useSettingsStore.getState().leftWidth).toBe(200);
  });

  it('resetLayout removes the stored width and leaves the backlog alone', () => {
    setInnerWidth(1200);
    useSettingsStore.getState().setBacklogOpen(true);
    useSettingsStore.getState().setLeftWidth(400);
    useSettingsStore.getState().resetLayout();
    expect(localStorage.getItem('quelmora-left-width')).toBeNull();
    expect(useSettingsStore.getState().leftWidth).toBe(260);
    expect(useSettingsStore.getState().backlogOpen).toBe(true);
    expect(readStoredSettings(localStorage).leftWidth).toBe(260);
  });

  it('gives the planner its column template', () => {
    expect(plannerColumns(260)).toBe('260px auto minmax(200px, 1fr) minmax(300px, 1.2fr)');
  });
});

describe('setters write local storage first', () => {
  it.each([
    ['setNotificationsEnabled', false, 'quelmora-notifications', 'false', 'notificationsEnabled'],
    ['setDefaultCategory', 'health', 'quelmora-default-category', 'health', 'defaultCategory'],
    ['setBacklogOpen', true, 'quelmora-backlog-open', 'true', 'backlogOpen'],
  ] as const)('%s(%j) stores %s=%s', (action, value, key, stored, field) => {
    (useSettingsStore.getState()[action] as (v: unknown) => void)(value);
    expect(localStorage.getItem(key)).toBe(stored);
    expect(useSettingsStore.getState()[field]).toBe(value);
  });

  it('leaves the field unchanged when the write fails', () => {
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new Error('quota');
    });
    expect(() => useSettingsStore.getState().setDefaultCategory('study')).toThrow('quota');
    expect(useSettingsStore.getState().defaultCategory).toBe('work');
  });
});

describe('privileged mode', () => {
  it('is a five-letter lower-case word that is not kept in local storage', () => {
    expect(privilegedAccessWord).toMatch(/^[a-z]{5}$/);
    useSettingsStore.getState().togglePrivilegedMode(privilegedAccessWord);
    expect(Object.values({ ...localStorage })).not.toContain(privilegedAccessWord);
  });

  it.each([
    ['the empty word', ''],
    ['the word in upper case', privilegedAccessWord.toUpperCase()],
    ['the word with a blank', ` ${privilegedAccessWord}`],
  ])('refuses %s while off', (_what, word) => {
    expect(useSettingsStore.getState().togglePrivilegedMode(word)).toBe(false);
    expect(useSettingsStore.getState().privilegedMode).toBe(false);
  });

  it('switches on with the exact word and off with any word', () => {
    const { togglePrivilegedMode } = useSettingsStore.getState();
    expect(togglePrivilegedMode(privilegedAccessWord)).toBe(true);
    expect(useSettingsStore.getState().privilegedMode).toBe(true);
    expect(togglePrivilegedMode('')).toBe(true);
    expect(useSettingsStore.getState().privilegedMode).toBe(false);
    togglePrivilegedMode(privilegedAccessWord);
    expect(togglePrivilegedMode('wrong')).toBe(true);
    expect(useSettingsStore.getState().privilegedMode).toBe(false);
  });
});

export const STORAGE_KEYS = {
  notifications: 'quelmora-notifications',
  defaultCategory: 'quelmora-default-category',
  leftWidth: 'quelmora-left-width',
  backlogOpen: 'quelmora-backlog-open',
  theme: 'quelmora-theme',
} as const;

// The page's layers, bottom to top: client, shared, the subsystems (day, boards, stats,
// settings) and the frame that composes them. Imports only point down, so each layer can
// be read and tested without the ones above it.
module.exports = {
  forbidden: [
    {
      name: 'no-circular',
      comment: 'A circle leaves no order in which its modules can be read or loaded on their own.',
      severity: 'error',
      from: {},
      to: { circular: true },
    },
    {
      name: 'client-is-the-bottom',
      comment: 'The calls to the shell know nothing of the page that makes them.',
      severity: 'error',
      from: { path: '^client/' },
      to: { path: '^(shared|day|boards|stats|settings|frame)/' },
    },
    {
      name: 'shared-uses-only-client',
      comment: 'What every subsystem uses may depend on none of them.',
      severity: 'error',
      from: { path: '^shared/' },
      to: { path: '^(day|boards|stats|settings|frame)/' },
    },
    {
      name: 'subsystems-not-frame',
      comment: 'The frame composes the subsystems; they never reach up into it.',
      severity: 'error',
      from: { path: '^(day|boards|stats|settings)/' },
      to: { path: '^frame/' },
    },
    {
      name: 'day-uses-no-other-subsystem',
      comment: 'The statistics and the settings build on the day, so the day builds on none of them.',
      severity: 'error',
      from: { path: '^day/' },
      to: { path: '^(boards|stats|settings)/' },
    },
    {
      name: 'boards-use-no-other-subsystem',
      severity: 'error',
      from: { path: '^boards/' },
      to: { path: '^(day|stats|settings)/' },
    },
    {
      name: 'stats-use-only-day',
      comment: "The statistics read the day's categories and nothing of the boards or the settings.",
      severity: 'error',
      from: { path: '^stats/' },
      to: { path: '^(boards|settings)/' },
    },
    {
      name: 'settings-use-only-day',
      comment: 'The settings reach the day store and its categories and nothing of the boards or the statistics.',
      severity: 'error',
      from: { path: '^settings/' },
      to: { path: '^(boards|stats)/' },
    },
    {
      name: 'page-not-tooling',
      comment: "The build's own checks run in node and never ship in the page.",
      severity: 'error',
      from: { path: '^(client|shared|day|boards|stats|settings|frame|styles)/' },
      to: { path: '^tooling/' },
    },
  ],
  options: {
    doNotFollow: { path: 'node_modules' },
    tsPreCompilationDeps: true,
    tsConfig: { fileName: 'tsconfig.json' },
  },
};

import { readFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { describe, expect, it } from 'vitest';

const stylesDir = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../../ui/styles');
const read = (name: string) => readFileSync(path.join(stylesDir, `${name}.css`), 'utf8');
const [animations, backlog, base, frame, index, kanban, markdown, priorities, shared, timebox, tokens] = [
  'animations', 'backlog', 'base', 'frame', 'index', 'kanban', 'markdown', 'priorities', 'shared', 'timebox', 'tokens',
].map(read);

// The body of the first rule whose selector is exactly `selector`.
function ruleBody(css: string, selector: string): string {
  const start = css.indexOf(`${selector} {`);
  if (start < 0) throw new Error(`no rule ${selector}`);
  const open = css.indexOf('{', start);
  return css.slice(open + 1, css.indexOf('}', open));
}

function declarations(body: string): Record<string, string> {
  const out: Record<string, string> = {};
  for (const part of body.split(';')) {
    const colon = part.indexOf(':');
    if (colon < 0) continue;
    out[part.slice(0, colon).trim()] = part.slice(colon + 1).replace(/\s+/g, ' ').trim();
  }
  return out;
}

// [token, light, dark or null when the dark set keeps the light value]
const colours: [string, string, string | null][] = [
  ['--bg-app', '#faf9f7', '#1c1b1f'],
  ['--bg-surface', '#fff', '#232227'],
  ['--bg-raised', '#f7f6f3', '#2a292e'],
  ['--bg-sidebar', '#f3f1ed', '#1e1d22'],
  ['--bg-hover', '#efeee9', '#32313a'],
  ['--bg-active', '#e8e5df', '#3a3940'],
  ['--text-primary', '#1a1918', '#ededec'],
  ['--text-secondary', '#6b6660', '#9b978f'],
  ['--text-tertiary', '#9c968e', '#6b675f'],
  ['--text-placeholder', '#b8b2a8', '#524f48'],
  ['--text-info', '#4a7fbf', '#7aafef'],
  ['--text-success', '#3d8b4d', '#5cc76e'],
  ['--text-warning', '#a67520', '#f0b85a'],
  ['--text-danger', '#c53030', '#f07070'],
  ['--border-default', '#00000014', '#ffffff14'],
  ['--border-subtle', '#0000000d', '#ffffff0d'],
  ['--border-strong', '#0000001f', '#ffffff1f'],
  ['--accent', '#e8734a', null],
  ['--accent-hover', '#d4623b', null],
  ['--accent-subtle', '#fdf0eb', null],
  ['--accent-ring', '#e8734a26', null],
  ['--bg-success', '#ecfdf5', '#142d1e'],
  ['--bg-warning', '#fffbeb', '#2d1f08'],
  ['--bg-danger', '#fef2f2', '#2d0f0f'],
  ['--cat-work', '#7ba8d4', null],
  ['--color-indicator', '#e24b4a', null],
  ['--color-indicator-glow', '#e24b4a66', null],
  ['--color-slot-highlight', '#85b7eb1f', '#85b7eb40'],
  ['--color-overlay', '#0000004d', '#0000008c'],
  ['--shadow-xs', '0 1px 2px #0000000a', '0 1px 2px #00000026'],
  ['--shadow-sm', '0 1px 3px #0000000a, 0 4px 12px #0000000f', '0 1px 3px #0003, 0 4px 12px #00000026'],
  ['--shadow-md', '0 4px 16px #00000014, 0 1px 4px #0000000a', '0 4px 16px #00000040, 0 1px 4px #00000026'],
  ['--shadow-lg', '0 8px 32px #0000001f, 0 2px 8px #0000000a', '0 8px 32px #0000004d, 0 2px 8px #00000026'],
  ['--shadow-xl', '0 16px 48px #00000029, 0 4px 12px #0000000f', '0 16px 48px #0006, 0 4px 12px #0003'],
];

const scales: Record<string, string> = {
  '--space-0': '2px',
  '--space-1': '4px',
  '--space-2': '8px',
  '--space-3': '12px',
  '--space-4': '16px',
  '--space-5': '20px',
  '--space-6': '24px',
  '--space-10': '40px',
  '--font-sans': 'sans-serif',
  '--font-mono': 'monospace',
  '--text-xs': '11px',
  '--text-sm': '12px',
  '--text-base': '13px',
  '--text-md': '14px',
  '--text-lg': '16px',
  '--text-2xl': '24px',
  '--text-clock': '24px',
  '--weight-normal': '400',
  '--weight-medium': '500',
  '--weight-semibold': '600',
  '--lh-tight': '1.2',
  '--lh-snug': '1.35',
  '--lh-normal': '1.5',
  '--radius-sm': '4px',
  '--radius-md': '8px',
  '--radius-lg': '10px',
  '--radius-xl': '12px',
  '--radius-full': '9999px',
  '--z-block': '2',
  '--z-resize': '3',
  '--z-drag': '5',
  '--z-overlay': '100',
  '--z-modal': '200',
  '--z-context': '300',
  '--z-toast': '400',
  '--transition-fast': '0.12s ease-out',
  '--transition-base': '0.15s ease-out',
  '--transition-slow': '0.25s ease-out',
  '--slot-height': '28px',
};

const light = declarations(ruleBody(tokens, ':root'));
const dark = declarations(ruleBody(tokens, ":root[data-theme='dark']"));
const systemDark = declarations(ruleBody(tokens.slice(tokens.indexOf('@media (prefers-color-scheme: dark)')), "  :root:not([data-theme='light'])"));

describe('design tokens', () => {
  it.each(colours)('%s is %s in light and %s in dark', (token, lightValue, darkValue) => {
    expect(light[token]).toBe(lightValue);
    expect(dark[token]).toBe(darkValue ?? undefined);
  });

  it('the system-dark set is the dark set, token for token', () => {
    expect(systemDark).toEqual(dark);
    expect(Object.keys(dark).sort()).toEqual(colours.filter(([, , d]) => d !== null).map(([t]) => t).sort());
  });

  it('holds every scale on the root and nothing beyond the tables', () => {
    for (const [token, value] of Object.entries(scales)) expect(light[token], token).toBe(value);
    expect(Object.keys(light).sort()).toEqual([...colours.map(([t]) => t), ...Object.keys(scales)].sort());
  });
});

describe('stylesheet', () => {
  it('is one stylesheet built from every part', () => {
    const parts = ['tokens', 'base', 'animations', 'shared', 'markdown', 'frame', 'backlog', 'timebox', 'kanban', 'priorities'];
    expect(index.match(/@import '\.\/([a-z]+)\.css';/g)!.map((l) => l.slice(11, -6))).toEqual(parts);
  });

  it('defines the four animations', () => {
    expect(animations.match(/@keyframes (\w+)/g)).toEqual(['@keyframes fadeIn', '@keyframes modalIn', '@keyframes slideUp', '@keyframes celebrate']);
    expect(declarations(ruleBody(animations, '  from').replace(/\n/g, ';'))).toEqual({ opacity: '0' });
    const slideUp = animations.slice(animations.indexOf('@keyframes slideUp'));
    expect(ruleBody(slideUp, '  from')).toContain('translate(-50%, 16px)');
    expect(ruleBody(slideUp, '  to')).toContain('translate(-50%, 0)');
    const celebrate = animations.slice(animations.indexOf('@keyframes celebrate'));
    expect(ruleBody(celebrate, '  50%')).toContain('scale(1.03)');
  });

  it.each([
    [shared, ['.planner-btn', '.planner-btn.primary', '.section-title', '.section-card', '.badge', '.badge-secondary', '.badge-success', '.badge-warning', '.badge-danger', '.block-overlay', '.block-modal', '.planner-input', '.select-input', '.sm-icon', '.checkbox', '.checkbox.checked', '.kbd']],
    [markdown, ['.markdown-body', '.markdown-compact']],
    [frame, ['.app-shell', '.app-sidebar', '.sidebar-logo', '.sidebar-btn', '.sidebar-btn.active', '.app-main', '.app-header', '.planner-grid', '.planner-col', '.resize-handle']],
    [backlog, ['.backlog-toggle', '.backlog-toggle.shifted', '.backlog-toggle-label', '.backlog-badge', '.backlog-sidebar', '.backlog-sidebar.open']],
    [timebox, ['.time-slot', '.time-slot.hour-start', '.time-block:hover']],
    [kanban, ['.kanban-board', '.kanban-col', '.kanban-item', '.drag-handle']],
    [priorities, ['.priority-row', '.completion-celebrate']],
  ])('has the shared classes %#', (css, selectors) => {
    for (const selector of selectors) expect(() => ruleBody(css, selector), selector).not.toThrow();
  });

  it('keeps the sidebar accent on an active button in every theme and lets primary buttons keep their accent', () => {
    expect(declarations(ruleBody(frame, '.sidebar-btn.active'))).toEqual({ background: 'var(--accent-subtle)', color: 'var(--accent)' });
    expect(declarations(ruleBody(shared, '.planner-btn:disabled'))).toEqual({ opacity: '0.4', cursor: 'not-allowed' });
    expect(shared.indexOf('.planner-btn.primary {')).toBeGreaterThan(shared.indexOf('.planner-btn:hover {'));
  });

  it('gives text fields no focus outline and everything else the accent ring', () => {
    expect(declarations(ruleBody(base, ':focus-visible'))).toEqual({ outline: '2px solid var(--accent)', 'outline-offset': '2px' });
    expect(base).toMatch(/input:focus-visible,\s*textarea:focus-visible,\s*select:focus-visible \{\s*outline: none;/);
  });
});

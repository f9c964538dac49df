import { readdirSync, readFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { describe, expect, it } from 'vitest';
import { BLOCK_LEFT, SLOT_HEIGHT, SLOT_LABEL_WIDTH } from '@/day/timeBoxGeometry';

const stylesDir = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../../ui/styles');
const read = (name: string) => readFileSync(path.join(stylesDir, `${name}.css`), 'utf8');
const [animations, backlog, base, calendar, frame, index, itemDialog, kanban, markdown, priorities, shared, timebox, tokens] = [
  'animations', 'backlog', 'base', 'calendar', 'frame', 'index', 'item-dialog', 'kanban', 'markdown', 'priorities', 'shared', 'timebox', 'tokens',
].map(read);

// The bodies of the rules whose selector is exactly `selector`, in order.
function ruleBodies(css: string, selector: string): string[] {
  const bodies: string[] = [];
  for (let start = css.indexOf(`${selector} {`); start >= 0; start = css.indexOf(`${selector} {`, start + 1)) {
    const open = css.indexOf('{', start);
    bodies.push(css.slice(open + 1, css.indexOf('}', open)));
  }
  return bodies;
}

// The body of the first rule whose selector is exactly `selector`.
function ruleBody(css: string, selector: string): string {
  const [body] = ruleBodies(css, selector);
  if (body === undefined) throw new Error(`no rule ${selector}`);
  return body;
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

// The root carries the light set and the scales, then the dark palette: the one place
// where dark values are written. Both rules that switch to dark point into it.
const [light, darkPalette] = ruleBodies(tokens, ':root').map(declarations);
const darkRule = declarations(ruleBody(tokens, ":root[data-theme='dark']"));
const systemDarkRule = declarations(ruleBody(tokens.slice(tokens.indexOf('@media (prefers-color-scheme: dark)')), "  :root:not([data-theme='light'])"));
const paletteEntry = (token: string) => `--dark-${token.slice(2)}`;
const throughPalette = (set: Record<string, string>) =>
  Object.fromEntries(Object.entries(set).map(([name, value]) => [name, value === `var(${paletteEntry(name)})` ? darkPalette[paletteEntry(name)] : value]));
const dark = throughPalette(darkRule);
const systemDark = throughPalette(systemDarkRule);
// What a component sees under each theme: the dark set falls back to the root for the rest.
const themes = { light, dark: { ...light, ...dark } };

// Every `var(--name)` in the stylesheet and in the components' inline styles.
function usedTokens(): Map<string, string> {
  const used = new Map<string, string>();
  const uiDir = path.resolve(stylesDir, '..');
  const walk = (dir: string) => {
    for (const entry of readdirSync(dir, { withFileTypes: true })) {
      const full = path.join(dir, entry.name);
      if (entry.isDirectory()) {
        if (entry.name !== 'node_modules' && entry.name !== 'dist') walk(full);
      } else if (/\.(css|ts|tsx)$/.test(entry.name)) {
        for (const [, name] of readFileSync(full, 'utf8').matchAll(/var\((--[a-z0-9-]+)/g)) used.set(name, path.relative(uiDir, full));
      }
    }
  };
  walk(uiDir);
  return used;
}

// #rgb, #rgba, #rrggbb or #rrggbbaa as red, green, blue and alpha from 0 to 1.
function rgba(hex: string): [number, number, number, number] {
  const digits = hex.slice(1);
  const full = digits.length <= 4 ? [...digits].map((d) => d + d).join('') : digits;
  const channel = (k: number) => (k * 2 < full.length ? parseInt(full.slice(k * 2, k * 2 + 2), 16) / 255 : 1);
  return [channel(0), channel(1), channel(2), channel(3)];
}
const isColour = (value: string) => /^#([0-9a-f]{3,4}|[0-9a-f]{6}|[0-9a-f]{8})$/.test(value);

// Relative luminance as WCAG defines it, of an opaque colour.
function luminance(hex: string): number {
  const [r, g, b] = rgba(hex).slice(0, 3).map((c) => (c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4));
  return 0.2126 * r + 0.7152 * g + 0.0722 * b;
}
function contrast(a: string, b: string): number {
  const [x, y] = [luminance(a), luminance(b)];
  return (Math.max(x, y) + 0.05) / (Math.min(x, y) + 0.05);
}
// A translucent colour laid over an opaque one.
function over(top: string, below: string): string {
  const [r, g, b, a] = rgba(top);
  const base = rgba(below);
  const mixed = [r, g, b].map((c, k) => Math.round((c * a + base[k] * (1 - a)) * 255));
  return `#${mixed.map((c) => c.toString(16).padStart(2, '0')).join('')}`;
}

// The opacity of each layer of a shadow ("0 1px 2px #0000000a, ...").
const shadowAlphas = (value: string) => value.split(',').map((layer) => rgba(layer.trim().split(/\s+/).pop()!)[3]);

const backgrounds = ['--bg-app', '--bg-surface', '--bg-raised', '--bg-sidebar', '--bg-hover', '--bg-active'];
const textRamp = ['--text-primary', '--text-secondary', '--text-tertiary', '--text-placeholder'];
const statuses = ['success', 'warning', 'danger'];

describe('design tokens', () => {
  it('the system-dark set is the dark set, property for property', () => {
    expect(Object.keys(dark).length).toBeGreaterThan(0);
    expect(systemDark).toEqual(dark);
  });

  it('writes each dark value once: both dark rules only point at the palette, which holds nothing else', () => {
    for (const rule of [darkRule, systemDarkRule]) {
      for (const [name, value] of Object.entries(rule)) expect(value, name).toBe(`var(${paletteEntry(name)})`);
    }
    expect(Object.keys(darkPalette).sort()).toEqual(Object.keys(darkRule).map(paletteEntry).sort());
  });

  it('the dark set only redefines colours the root declares, and every other colour keeps its light value on purpose', () => {
    for (const [name, value] of Object.entries(dark)) {
      expect(light[name], name).toBeDefined();
      expect(value.split(',').every((part) => isColour(part.trim().split(/\s+/).pop()!)), name).toBe(true);
    }
    // The accent family, the category colour and the now indicator read the same on both.
    const kept = (name: string) => /^--(accent|cat-|color-indicator)/.test(name);
    const colourNames = Object.keys(light).filter((name) => isColour(light[name]) || name.startsWith('--shadow-'));
    expect(colourNames.filter((name) => !kept(name)).sort()).toEqual(Object.keys(dark).sort());
    expect(Object.keys(dark).filter(kept)).toEqual([]);
  });

  it('every token a rule or a component uses is declared, so it has a value in both themes', () => {
    const used = usedTokens();
    expect(used.size).toBeGreaterThan(40);
    // Besides the root's tokens: the dark palette, and the few properties that one part of
    // the page declares for its own rules (the time box's widths, a block's category colour,
    // the failure notices' band, measured where it is drawn).
    const local = new Set(['--slot-label-width', '--block-left', '--category-color', '--notice-band']);
    for (const [name, where] of used) {
      if (local.has(name)) continue;
      expect(light[name] ?? darkPalette[name], `${name} in ${where}`).toBeDefined();
    }
    expect(timebox).toMatch(/--slot-label-width: /);
    expect(readFileSync(path.resolve(stylesDir, '../day/TimeBox.tsx'), 'utf8')).toContain("'--category-color'");
    expect(readFileSync(path.resolve(stylesDir, '../frame/ErrorNotices.tsx'), 'utf8')).toContain("'--notice-band'");
  });

  it.each(Object.entries(themes))('keeps text readable on every background (%s)', (_theme, set) => {
    for (const background of backgrounds) {
      expect(contrast(set['--text-primary'], set[background]), background).toBeGreaterThanOrEqual(7);
      // Each step down the ramp is fainter than the one above it.
      for (let k = 1; k < textRamp.length; k++) {
        expect(contrast(set[textRamp[k - 1]], set[background]), `${textRamp[k]} on ${background}`).toBeGreaterThan(
          contrast(set[textRamp[k]], set[background]),
        );
      }
    }
    for (const background of ['--bg-app', '--bg-surface', '--bg-raised', '--bg-sidebar']) {
      expect(contrast(set['--text-secondary'], set[background]), background).toBeGreaterThanOrEqual(4.5);
    }
    for (const status of statuses) {
      expect(contrast(set[`--text-${status}`], set[`--bg-${status}`]), status).toBeGreaterThanOrEqual(3.5);
    }
    for (const name of ['--text-info', ...statuses.map((status) => `--text-${status}`)]) {
      expect(contrast(set[name], set['--bg-surface']), name).toBeGreaterThanOrEqual(3.5);
    }
  });

  it.each(Object.entries(themes))('draws borders toward the text colour, each stronger than the last (%s)', (_theme, set) => {
    const surface = luminance(set['--bg-surface']);
    const towardText = Math.sign(luminance(set['--text-primary']) - surface);
    const shifts = ['--border-subtle', '--border-default', '--border-strong'].map(
      (name) => (luminance(over(set[name], set['--bg-surface'])) - surface) * towardText,
    );
    expect(shifts[0]).toBeGreaterThan(0);
    expect(shifts[1]).toBeGreaterThan(shifts[0]);
    expect(shifts[2]).toBeGreaterThan(shifts[1]);
  });

  it('makes shadows, the dialog overlay and the slot highlight stronger on the dark set, where they must show on dark surfaces', () => {
    for (const name of Object.keys(light).filter((n) => n.startsWith('--shadow-'))) {
      const [lightLayers, darkLayers] = [shadowAlphas(light[name]), shadowAlphas(themes.dark[name])];
      expect(darkLayers.length, name).toBe(lightLayers.length);
      darkLayers.forEach((alpha, k) => expect(alpha, `${name} layer ${k}`).toBeGreaterThan(lightLayers[k]));
    }
    for (const name of ['--color-overlay', '--color-slot-highlight']) {
      expect(rgba(themes.dark[name])[3], name).toBeGreaterThan(rgba(light[name])[3]);
    }
  });

  it.each([
    ['spacing', ['--space-0', '--space-1', '--space-2', '--space-3', '--space-4', '--space-5', '--space-6', '--space-10']],
    ['text sizes', ['--text-xs', '--text-sm', '--text-base', '--text-md', '--text-lg', '--text-2xl']],
    ['weights', ['--weight-normal', '--weight-medium', '--weight-semibold']],
    ['line heights', ['--lh-tight', '--lh-snug', '--lh-normal']],
    ['corner radii', ['--radius-sm', '--radius-md', '--radius-lg', '--radius-xl', '--radius-full']],
    ['transitions', ['--transition-fast', '--transition-base', '--transition-slow']],
    // What floats above what: a toast over a context menu over a dialog over the backlog.
    ['stacking levels', ['--z-block', '--z-resize', '--z-drag', '--z-overlay', '--z-modal', '--z-context', '--z-toast']],
  ])('orders the %s from the smallest up', (_scale, names) => {
    const values = names.map((name) => parseFloat(light[name]));
    values.forEach((value, k) => expect(value, names[k]).not.toBeNaN());
    for (let k = 1; k < values.length; k++) expect(values[k], names[k]).toBeGreaterThan(values[k - 1]);
  });

  it('ends each font list with its generic family', () => {
    expect(light['--font-sans']).toMatch(/(^|, )sans-serif$/);
    expect(light['--font-mono']).toMatch(/(^|, )monospace$/);
  });

  it('gives a half-hour row of the time box the height its geometry counts with', () => {
    expect(light['--slot-height']).toBe(`${SLOT_HEIGHT}px`);
  });
});

describe('stylesheet', () => {
  it('is one stylesheet built from every part', () => {
    const parts = ['tokens', 'base', 'animations', 'shared', 'markdown', 'frame', 'backlog', 'calendar', 'timebox', 'kanban', 'item-dialog', 'priorities'];
    expect(index.match(/@import '\.\/([a-z-]+)\.css';/g)!.map((l) => l.slice(11, -6))).toEqual(parts);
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
    [shared, ['.dialog-heading', '.dialog-label', '.dialog-buttons', '.planner-btn', '.planner-btn.primary', '.section-title', '.section-card', '.badge', '.badge-secondary', '.badge-success', '.badge-warning', '.badge-danger', '.block-overlay', '.block-modal', '.planner-input', '.select-input', '.sm-icon', '.checkbox', '.checkbox.checked', '.kbd']],
    [markdown, ['.markdown-body', '.markdown-compact']],
    [frame, ['.app-shell', '.app-sidebar', '.sidebar-logo', '.sidebar-btn', '.sidebar-btn.active', '.app-main', '.app-header', '.planner-grid', '.planner-col', '.resize-handle']],
    [backlog, ['.backlog-toggle', '.backlog-toggle.shifted', '.backlog-toggle-label', '.backlog-badge', '.backlog-sidebar', '.backlog-sidebar.open']],
    [calendar, ['.calendar-day', '.calendar-day.today', '.calendar-day.viewed', '.calendar-day-dot']],
    [timebox, ['.time-slot', '.time-slot.hour-start', '.time-block:hover', '.time-box', '.time-box-sweep', '.time-block-handle', '.time-block-handle-bar', '.time-box-hint', '.category-choice']],
    [itemDialog, ['.block-modal.item-dialog', '.item-dialog-switch', '.item-dialog-preview', '.item-dialog-textarea', '.item-dialog-footer']],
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

  it('lights a calendar day under the pointer unless it is the viewed one, and keeps the arrows dim', () => {
    expect(declarations(ruleBody(calendar, '.calendar-day:not(.viewed):hover'))).toEqual({ background: 'var(--bg-hover)' });
    expect(declarations(ruleBody(calendar, '.calendar-day.viewed'))).toMatchObject({ background: 'var(--accent)', color: 'white' });
    expect(calendar).toMatch(/\.sm-icon\.calendar-arrow,\s*\.sm-icon\.calendar-arrow:hover \{[^}]*opacity: 0\.6;/);
  });

  it('draws the time box with the widths that its slot arithmetic uses', () => {
    expect(declarations(ruleBody(timebox, '.time-box'))).toMatchObject({
      '--slot-label-width': `${SLOT_LABEL_WIDTH}px`,
      '--block-left': `${BLOCK_LEFT}px`,
    });
    expect(declarations(ruleBody(timebox, '.time-block-handle-bar')).background).toBe('var(--category-color)');
  });

  // A rule that replaces an inline style must still win where the inline style won.
  it('keeps a dangerous button red and a dialog switch small under the pointer', () => {
    expect(shared).toMatch(/\.planner-btn\.danger,\s*\.planner-btn\.danger:hover \{\s*color: var\(--text-danger\);/);
    expect(declarations(ruleBody(itemDialog, '.item-dialog-switch > .planner-btn'))).toEqual({ 'font-size': 'var(--text-xs)', padding: '2px var(--space-2)' });
  });

  it('gives text fields no focus outline and everything else the accent ring', () => {
    expect(declarations(ruleBody(base, ':focus-visible'))).toEqual({ outline: '2px solid var(--accent)', 'outline-offset': '2px' });
    expect(base).toMatch(/input:focus-visible,\s*textarea:focus-visible,\s*select:focus-visible \{\s*outline: none;/);
  });

  it('gives time blocks their resting shadow in the sheet, where the hover rule can lift it', () => {
    expect(declarations(ruleBody(timebox, '.time-block'))['box-shadow']).toBe('var(--shadow-xs)');
    expect(declarations(ruleBody(timebox, '.time-block:hover'))).toMatchObject({ 'box-shadow': 'var(--shadow-sm)', transform: 'translateY(-1px)' });
  });

  it('fits the planner to the height under the header and breaks Korean only between words', () => {
    const grid = declarations(ruleBody(frame, '.planner-grid'));
    expect(grid.height).toBeUndefined();
    expect(grid).toMatchObject({ flex: '1 0 0', 'word-break': 'keep-all' });
    expect(declarations(ruleBody(frame, '.app-main'))).toMatchObject({ display: 'flex', 'flex-direction': 'column' });
  });
});

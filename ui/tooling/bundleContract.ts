import type { Plugin } from 'vite';

// The shell embeds exactly one page, one script and one stylesheet, and runs them in
// Chromium 102. The build target lowers syntax, but newer built-ins are not polyfilled,
// so their use anywhere in the bundle (ours or a dependency's) fails the build here
// rather than in the user's window.
const NEWER_SCRIPT_APIS: [RegExp, string][] = [
  [/\.toSorted\(/, 'Array.prototype.toSorted (Chromium 110)'],
  [/\.toReversed\(/, 'Array.prototype.toReversed (Chromium 110)'],
  [/\.toSpliced\(/, 'Array.prototype.toSpliced (Chromium 110)'],
  [/\.with\(/, 'Array.prototype.with (Chromium 110)'],
  [/\b(Object|Map)\.groupBy\(/, 'Object.groupBy / Map.groupBy (Chromium 117)'],
  [/Promise\.withResolvers\(/, 'Promise.withResolvers (Chromium 119)'],
  [/Array\.fromAsync\(/, 'Array.fromAsync (Chromium 121)'],
  [/\.(union|intersection|symmetricDifference|isSubsetOf|isSupersetOf|isDisjointFrom)\(/, 'Set methods (Chromium 122)'],
  [/\.(isWellFormed|toWellFormed)\(/, 'String well-formed methods (Chromium 111)'],
];

const NEWER_STYLE_FEATURES: [RegExp, string][] = [
  [/:has\(/, ':has() (Chromium 105)'],
  [/@container\b/, 'container queries (Chromium 105)'],
  [/@scope\b/, '@scope (Chromium 118)'],
  [/@starting-style\b/, '@starting-style (Chromium 117)'],
];

const SCRIPT_NAME = /^assets\/index-[A-Za-z0-9_-]{8}\.js$/;
const STYLE_NAME = /^assets\/index-[A-Za-z0-9_-]{8}\.css$/;

export function bundleContract(): Plugin {
  return {
    name: 'quelmora:bundle-contract',
    apply: 'build',
    enforce: 'post',
    generateBundle(_options, bundle) {
      const names = Object.keys(bundle).sort();
      const scripts = names.filter((n) => SCRIPT_NAME.test(n));
      const styles = names.filter((n) => STYLE_NAME.test(n));
      if (names.length !== 3 || scripts.length !== 1 || styles.length !== 1 || !names.includes('index.html')) {
        this.error(`the build must be index.html, one script and one stylesheet; got ${names.join(', ')}`);
      }
      const script = bundle[scripts[0]];
      const code = script.type === 'chunk' ? script.code : '';
      for (const [pattern, what] of NEWER_SCRIPT_APIS) {
        if (pattern.test(code)) this.error(`the script uses ${what}, which the shell's engine lacks`);
      }
      const style = bundle[styles[0]];
      const css = style.type === 'asset' ? String(style.source) : '';
      for (const [pattern, what] of NEWER_STYLE_FEATURES) {
        if (pattern.test(css)) this.error(`the stylesheet uses ${what}, which the shell's engine lacks`);
      }
    },
  };
}

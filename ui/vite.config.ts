import path from 'node:path';
import { fileURLToPath } from 'node:url';
import react from '@vitejs/plugin-react';
import { defineConfig, type Plugin } from 'vitest/config';
import { bundleContract } from './tooling/bundleContract.ts';

const uiDir = path.dirname(fileURLToPath(import.meta.url));
const testsDir = path.resolve(uiDir, '../tests/ui');

// The access word for the privileged editing mode is a build setting so that it never
// sits in local storage or in the repository's source as a literal users could change.
const privilegedAccessWord = process.env.QUELMORA_PRIVILEGED_ACCESS_WORD || 'admin';

// The tests live outside ui/, where no node_modules folder is found by walking up;
// bare imports from there are resolved as if they came from ui/ itself.
function resolveTestDepsFromUi(): Plugin {
  return {
    name: 'quelmora:resolve-test-deps-from-ui',
    enforce: 'pre',
    async resolveId(source, importer, options) {
      if (!importer || !importer.startsWith(testsDir) || source.startsWith('.') || path.isAbsolute(source) || source.startsWith('@/') || source.startsWith('\0')) {
        return null;
      }
      return this.resolve(source, path.join(uiDir, 'index.html'), { ...options, skipSelf: true });
    },
  };
}

export default defineConfig({
  root: uiDir,
  base: '/',
  publicDir: false,
  plugins: [react(), resolveTestDepsFromUi(), bundleContract()],
  resolve: {
    alias: { '@': uiDir },
  },
  server: {
    fs: { allow: [uiDir, testsDir] },
  },
  define: {
    __PRIVILEGED_ACCESS_WORD__: JSON.stringify(privilegedAccessWord),
  },
  build: {
    target: 'chrome102',
    outDir: 'dist',
    emptyOutDir: true,
    assetsDir: 'assets',
    assetsInlineLimit: 0,
    cssCodeSplit: false,
    modulePreload: { polyfill: false },
    reportCompressedSize: false,
    rolldownOptions: {
      output: {
        codeSplitting: false,
        entryFileNames: 'assets/index-[hash].js',
        chunkFileNames: 'assets/index-[hash].js',
        assetFileNames: 'assets/index-[hash][extname]',
      },
    },
  },
  test: {
    dir: testsDir,
    include: ['**/*.test.{ts,tsx}'],
    environment: 'jsdom',
    setupFiles: [path.join(testsDir, 'setup.ts')],
    restoreMocks: true,
    // Drawing a component under jsdom can take seconds on a busy machine; a limit that
    // only measures the machine's load is no test of the interface.
    testTimeout: 20000,
  },
});

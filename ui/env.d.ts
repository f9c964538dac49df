/// <reference types="vite/client" />

declare const __PRIVILEGED_ACCESS_WORD__: string;

interface QuelmoraBridge {
  invoke(name: string, args?: object, options?: unknown): Promise<unknown>;
}

interface Window {
  quelmora: QuelmoraBridge;
}

interface Window {
  __quelmoraBeginQuit?: () => Promise<void>;
  __quelmoraQuitStage?: () => string;
  __quelmoraQuitWaitsFor?: () => string[];
}

import type { InvokeMock } from './invoke';

export const LOCKED = 'database is locked';
// How the notice names it: the cause in Korean, the core's text after it.
export const LOCKED_SHOWN = `다른 프로그램이 데이터 파일을 사용하고 있습니다 (${LOCKED})`;

export interface CoreLock {
  locked: boolean;
}

// Makes the named commands of an installed fake core fail as a database held by another
// process makes them fail, until the test sets `locked` to false; the rest answer as before.
export function lockCommands(invoke: InvokeMock, names: string[]): CoreLock {
  const lock: CoreLock = { locked: true };
  const answer = invoke.getMockImplementation();
  if (!answer) throw new Error('install a fake core first');
  invoke.mockImplementation(async (name, args, options) => {
    if (lock.locked && names.includes(name)) throw LOCKED;
    return answer(name, args, options);
  });
  return lock;
}

// Holds the answers of the named commands of an installed fake core until `release` is
// called, as a core busy with a long write holds them.
export function holdCommands(invoke: InvokeMock, names: string[]): () => void {
  let release = () => {};
  const gate = new Promise<void>((resolve) => {
    release = resolve;
  });
  const answer = invoke.getMockImplementation();
  if (!answer) throw new Error('install a fake core first');
  invoke.mockImplementation(async (name, args, options) => {
    if (names.includes(name)) await gate;
    return answer(name, args, options);
  });
  return release;
}

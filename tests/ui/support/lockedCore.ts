import type { InvokeMock } from './invoke';

export const LOCKED = 'database is locked';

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

import { describe, expect, it } from 'vitest';
import { createSaveAttempts, type UnsavedMap } from '@/shared/heldSaves';

type Step = ['send', string] | ['fail', number] | ['store', number];

// Sends of one thing ("k") and their answers in every order the core may give them:
// what stays kept is always the value of the newest send that failed and was not followed
// by a stored one.
describe('which failed save is kept', () => {
  it.each<[string, Step[], string | null]>([
    ['a failure is kept', [['send', 'a'], ['fail', 1]], 'a'],
    ['a later success clears it', [['send', 'a'], ['fail', 1], ['send', 'b'], ['store', 2]], null],
    ['a failure overtaken by a newer send is not kept', [['send', 'a'], ['send', 'b'], ['fail', 1], ['store', 2]], null],
    ['a stored newer send is not undone by an older failure answered late', [['send', 'a'], ['send', 'b'], ['store', 2], ['fail', 1]], null],
    ['an older success does not clear a newer failure', [['send', 'a'], ['send', 'b'], ['fail', 2], ['store', 1]], 'b'],
    ['a newer failure replaces an older one', [['send', 'a'], ['fail', 1], ['send', 'b'], ['fail', 2]], 'b'],
  ])('%s', (_, steps, kept) => {
    const attempts = createSaveAttempts();
    const values: string[] = [];
    let map: UnsavedMap<string> = {};
    for (const step of steps) {
      if (step[0] === 'send') {
        values.push(step[1]);
        expect(attempts.begin('k')).toBe(values.length);
      } else if (step[0] === 'fail') {
        map = attempts.failed(map, 'k', values[step[1] - 1], step[1]);
      } else {
        map = attempts.stored(map, 'k', step[1]);
      }
    }
    expect(map.k?.value ?? null).toBe(kept);
  });

  it('keeps each thing apart', () => {
    const attempts = createSaveAttempts();
    const a = attempts.begin('ready');
    const b = attempts.begin('done');
    let map: UnsavedMap<true> = attempts.failed({}, 'ready', true, a);
    map = attempts.failed(map, 'done', true, b);
    map = attempts.stored(map, 'ready', attempts.begin('ready'));
    expect(Object.keys(map)).toEqual(['done']);
  });
});

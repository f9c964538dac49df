import { describe, expect, it } from 'vitest';
import { currentId, withNewId, type ReplacedIds } from '@/boards/itemIds';

const none: ReplacedIds = new Map();

describe('replaced ids', () => {
  it('lead an old id through every later move to the id of the moment', () => {
    const replaced = withNewId(withNewId(none, 'a', 'b'), 'b', 'c');
    expect(currentId(replaced, 'a')).toBe('c');
    expect(currentId(replaced, 'b')).toBe('c');
    expect(currentId(replaced, 'c')).toBe('c');
  });

  it('drop a stale link that once led away from an id the core hands out again', () => {
    // The core's ids are made from the millisecond: a row created later can get back an id
    // that an earlier move replaced. That id names the live row now, not its old successor.
    const moved = withNewId(withNewId(none, 'a', 'b'), 'b', 'c');
    const reused = withNewId(moved, 'x', 'b');
    expect(currentId(reused, 'b')).toBe('b');
    expect(currentId(reused, 'x')).toBe('b');
  });

  it('stop at a loop instead of running forever', () => {
    const looped: ReplacedIds = new Map([
      ['a', 'b'],
      ['b', 'a'],
    ]);
    expect(['a', 'b']).toContain(currentId(looped, 'a'));
  });

  it('leave the table as it was when an id is replaced by itself', () => {
    const replaced = withNewId(none, 'a', 'b');
    expect(withNewId(replaced, 'c', 'c')).toBe(replaced);
  });
});

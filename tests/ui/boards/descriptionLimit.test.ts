import { describe, expect, it } from 'vitest';
import { DESCRIPTION_MAX_BYTES, descriptionTooLong, utf8Length } from '@/boards/descriptionLimit';

describe('the description limit counts bytes of UTF-8', () => {
  it.each(['', 'a', 'é', '가', '😀', '\ud800', 'a\udc00b', '\ud83d\ude00\ud83d', 'Quelmora 플래너 ✓ 😀'])('utf8Length(%j) is what the encoder makes', (text) => {
    expect(utf8Length(text)).toBe(new TextEncoder().encode(text).length);
  });

  it.each([
    ['ASCII at the limit', 'a'.repeat(DESCRIPTION_MAX_BYTES), false],
    ['ASCII one byte over', 'a'.repeat(DESCRIPTION_MAX_BYTES + 1), true],
    ['Hangul at the limit', `${'가'.repeat(349_525)}a`, false],
    ['Hangul one byte over', `${'가'.repeat(349_525)}aa`, true],
    ['emoji at the limit', '😀'.repeat(262_144), false],
    ['emoji one byte over', `${'😀'.repeat(262_144)}a`, true],
    ['a third of the limit in Hangul', '가'.repeat(349_525), false],
  ])('%s', (_, text, tooLong) => {
    expect(descriptionTooLong(text)).toBe(tooLong);
  });
});

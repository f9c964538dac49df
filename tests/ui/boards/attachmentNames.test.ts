import { describe, expect, it } from 'vitest';
import { displayedAttachmentName, formatAttachmentList, hasAttachments, parseAttachmentList } from '@/boards/attachmentNames';

describe('attachment list text', () => {
  it.each([
    ['', []],
    ['[]', []],
    ['not json', []],
    ['{"a":1}', []],
    ['["1_a.txt","2_b.png"]', ['1_a.txt', '2_b.png']],
  ])('%j reads as %j', (text, names) => {
    expect(parseAttachmentList(text)).toEqual(names);
  });

  it('writes a compact JSON array', () => {
    expect(formatAttachmentList(['1_a b.txt', '2_c.png'])).toBe('["1_a b.txt","2_c.png"]');
    expect(formatAttachmentList([])).toBe('[]');
  });

  it.each([
    ['1734400000000_report.pdf', 'report.pdf'],
    ['1734400000000_my_notes_v2.txt', 'my_notes_v2.txt'],
    ['plainname.txt', 'plainname.txt'],
    ['_leading.txt', '_leading.txt'],
  ])('%s shows as %s', (stored, shown) => {
    expect(displayedAttachmentName(stored)).toBe(shown);
  });

  it('a paperclip shows only for a list other than exactly "[]"', () => {
    expect(hasAttachments('[]')).toBe(false);
    expect(hasAttachments('')).toBe(false);
    expect(hasAttachments('["1_a.txt"]')).toBe(true);
  });
});

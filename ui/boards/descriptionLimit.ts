// The largest description the core stores, in bytes of UTF-8. Beyond it a save would take
// seconds, freeze the window and slow every later start; the core refuses it with the same
// text, and the dialogs check first so the refusal shows at once and nothing is sent.
export const DESCRIPTION_MAX_BYTES = 1024 * 1024;
export const DESCRIPTION_TOO_LONG = '설명이 너무 깁니다: 1 MiB까지 저장할 수 있습니다';

// A UTF-16 unit is one to three bytes of UTF-8 and a surrogate pair four, so only texts
// near the limit are counted, and those without building their encoding.
export function descriptionTooLong(text: string): boolean {
  if (text.length * 3 <= DESCRIPTION_MAX_BYTES) return false;
  if (text.length > DESCRIPTION_MAX_BYTES) return true;
  return utf8Length(text) > DESCRIPTION_MAX_BYTES;
}

export function utf8Length(text: string): number {
  let bytes = 0;
  for (let i = 0; i < text.length; i += 1) {
    const unit = text.charCodeAt(i);
    if (unit < 0x80) bytes += 1;
    else if (unit < 0x800) bytes += 2;
    else if (unit >= 0xd800 && unit <= 0xdbff && i + 1 < text.length && isLowSurrogate(text.charCodeAt(i + 1))) {
      bytes += 4;
      i += 1;
    } else bytes += 3; // a lone surrogate is sent as U+FFFD
  }
  return bytes;
}

function isLowSurrogate(unit: number): boolean {
  return unit >= 0xdc00 && unit <= 0xdfff;
}

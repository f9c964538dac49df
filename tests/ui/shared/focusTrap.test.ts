import { afterEach, describe, expect, it, vi } from 'vitest';
import { tabStops, trapTab } from '@/shared/focusTrap';

// A dialog's box with one of each thing Tab may or may not stop on, named by data-name.
function dialog(): HTMLElement {
  const box = document.createElement('div');
  box.innerHTML = `
    <h3 tabindex="-1" data-name="heading">제목</h3>
    <input data-name="title">
    <input type="hidden" data-name="hidden input">
    <button data-name="편집">편집</button>
    <div><a href="https://example.com" data-name="link">링크</a></div>
    <a data-name="anchor without address">앵커</a>
    <select data-name="select"></select>
    <textarea data-name="textarea"></textarea>
    <details><summary data-name="summary">더 보기</summary></details>
    <div contenteditable="true" data-name="editable"></div>
    <div contenteditable="false" data-name="not editable"></div>
    <video controls data-name="video"></video>
    <audio data-name="audio without controls"></audio>
    <iframe data-name="frame"></iframe>
    <span tabindex="0" data-name="span in the order"></span>
    <a href="#y" tabindex="-1" data-name="link out of the order">각주</a>
    <button disabled data-name="disabled button">비활성</button>
    <fieldset disabled><input data-name="input in a disabled fieldset"></fieldset>
    <div hidden><button data-name="button in a hidden block">숨김</button></div>
    <div style="display: none"><a href="#z" data-name="link not drawn">숨김</a></div>
    <button style="visibility: hidden" data-name="invisible button">숨김</button>
    <button data-name="저장">저장</button>`;
  document.body.append(box);
  return box;
}

const named = (box: HTMLElement, name: string) => box.querySelector<HTMLElement>(`[data-name="${name}"]`)!;

afterEach(() => {
  document.body.innerHTML = '';
});

describe('what Tab stops on inside a dialog', () => {
  it('is every link, control, frame, editable area and tabindex in the order, and nothing disabled or hidden', () => {
    const box = dialog();
    expect(tabStops(box).map((e) => e.dataset.name)).toEqual([
      'title',
      '편집',
      'link',
      'select',
      'textarea',
      'summary',
      'editable',
      'video',
      'frame',
      'span in the order',
      '저장',
    ]);
  });

  // From `from`: where the trap sends the focus itself, or null
  // where it leaves the step to the engine (the next stop is inside the dialog).
  it.each<{ from: string; keys: 'Tab' | 'Shift+Tab'; to: string | null }>([
    { from: 'link', keys: 'Tab', to: null },
    { from: 'link', keys: 'Shift+Tab', to: null },
    { from: '저장', keys: 'Tab', to: 'title' },
    { from: 'title', keys: 'Shift+Tab', to: '저장' },
    { from: 'heading', keys: 'Tab', to: 'title' },
    { from: 'heading', keys: 'Shift+Tab', to: '저장' },
  ])('$keys from $from goes to $to', ({ from, keys, to }) => {
    const box = dialog();
    named(box, from).focus();
    const preventDefault = vi.fn();
    trapTab({ shiftKey: keys === 'Shift+Tab', preventDefault }, box);
    if (to === null) {
      expect(preventDefault).not.toHaveBeenCalled();
      expect(document.activeElement).toBe(named(box, from));
    } else {
      expect(preventDefault).toHaveBeenCalled();
      expect(document.activeElement).toBe(named(box, to));
    }
  });
});

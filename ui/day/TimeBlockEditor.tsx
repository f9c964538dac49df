import { useEffect, useRef } from 'react';
import { DialogBackdrop } from '../shared/DialogBackdrop';
import { trapTab } from '../shared/focusTrap';
import { CATEGORIES } from './categories';
import { endChoices, startChoices, withStart } from './editorChoices';
import { useDayStore } from './useDayStore';

export const TITLE_MAX_LENGTH = 200;
const FOCUS_DELAY_MS = 50;

const START_CHOICES = startChoices();

// Edits the store's copy in place: closing without saving simply drops it.
export function TimeBlockEditor() {
  const block = useDayStore((s) => s.editBlock);
  const setEditBlock = useDayStore((s) => s.setEditBlock);
  const saveTimeBlock = useDayStore((s) => s.saveTimeBlock);
  const deleteTimeBlock = useDayStore((s) => s.deleteTimeBlock);
  const panel = useRef<HTMLDivElement>(null);
  const titleField = useRef<HTMLInputElement>(null);
  const open = block !== null;
  const blockId = block?.id;

  useEffect(() => {
    if (!open) return;
    const timer = setTimeout(() => titleField.current?.focus(), FOCUS_DELAY_MS);
    return () => clearTimeout(timer);
  }, [open, blockId]);

  useEffect(() => {
    if (!open) return;
    const onKeyDown = (event: KeyboardEvent) => {
      if (event.key === 'Escape') setEditBlock(null);
      else if (event.key === 'Tab') trapTab(event, panel.current);
    };
    document.addEventListener('keydown', onKeyDown);
    return () => document.removeEventListener('keydown', onKeyDown);
  }, [open, setEditBlock]);

  if (!block) return null;

  const update = (patch: Partial<typeof block>) => setEditBlock({ ...block, ...patch });

  const save = () => {
    if (block.title.trim() === '') {
      titleField.current?.focus();
      return;
    }
    void saveTimeBlock(block);
  };

  return (
    <DialogBackdrop onClose={() => setEditBlock(null)}>
      <div
        ref={panel}
        className="block-modal"
        role="dialog"
        aria-modal="true"
        onClick={(event) => event.stopPropagation()}
      >
        <div className="dialog-heading">
          {block.isNew ? '새 타임블록' : '타임블록 수정'}
        </div>
        <div className="time-block-editor-field">
          <label className="dialog-label" htmlFor="time-block-title">
            제목
          </label>
          <input
            id="time-block-title"
            ref={titleField}
            className="planner-input"
            value={block.title}
            placeholder="할 일을 입력하세요"
            maxLength={TITLE_MAX_LENGTH}
            onChange={(event) => update({ title: event.currentTarget.value })}
            onKeyDown={(event) => {
              // Enter that confirms a Hangul syllable is not yet the user's Enter.
              if (event.key === 'Enter' && !event.nativeEvent.isComposing) save();
            }}
          />
        </div>
        <div className="time-block-editor-times">
          <div>
            <label className="dialog-label" htmlFor="time-block-start">
              시작
            </label>
            <select
              id="time-block-start"
              className="select-input"
              value={block.startSlot}
              onChange={(event) => setEditBlock(withStart(block, Number(event.currentTarget.value)))}
            >
              {START_CHOICES.map((choice) => (
                <option key={choice.value} value={choice.value}>
                  {choice.label}
                </option>
              ))}
            </select>
          </div>
          <div>
            <label className="dialog-label" htmlFor="time-block-end">
              종료
            </label>
            <select
              id="time-block-end"
              className="select-input"
              value={block.endSlot}
              onChange={(event) => update({ endSlot: Number(event.currentTarget.value) })}
            >
              {endChoices(block.startSlot).map((choice) => (
                <option key={choice.value} value={choice.value}>
                  {choice.label}
                </option>
              ))}
            </select>
          </div>
        </div>
        <div className="time-block-editor-categories">
          <div className="dialog-label">카테고리</div>
          <div className="category-choices">
            {CATEGORIES.map((category) => {
              const chosen = category.id === block.category;
              return (
                <button
                  key={category.id}
                  type="button"
                  className="planner-btn category-choice"
                  aria-pressed={chosen}
                  onClick={() => update({ category: category.id })}
                  style={{
                    background: chosen ? `${category.color}33` : 'transparent',
                    border: chosen ? `1px solid ${category.color}` : '1px solid transparent',
                  }}
                >
                  <span className="category-swatch" style={{ background: category.color }} />
                  {category.label}
                </button>
              );
            })}
          </div>
        </div>
        <div className="dialog-buttons">
          {!block.isNew && (
            <button type="button" className="planner-btn danger" onClick={() => void deleteTimeBlock(block.id)}>
              삭제
            </button>
          )}
          <button type="button" className="planner-btn" onClick={() => setEditBlock(null)}>
            취소
          </button>
          <button type="button" className="planner-btn primary" onClick={save}>
            저장
          </button>
        </div>
      </div>
    </DialogBackdrop>
  );
}

import { useEffect, useRef, type CSSProperties } from 'react';
import { DialogBackdrop } from '../shared/DialogBackdrop';
import { trapTab } from '../shared/focusTrap';
import { CATEGORIES } from './categories';
import { endChoices, startChoices, withStart } from './editorChoices';
import { useDayStore } from './useDayStore';

export const TITLE_MAX_LENGTH = 200;
const FOCUS_DELAY_MS = 50;

const labelStyle: CSSProperties = {
  display: 'block',
  fontSize: 'var(--text-sm)',
  color: 'var(--text-secondary)',
  marginBottom: 'var(--space-1)',
};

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
        <div style={{ fontSize: 'var(--text-lg)', fontWeight: 'var(--weight-semibold)', marginBottom: 'var(--space-4)' }}>
          {block.isNew ? '새 타임블록' : '타임블록 수정'}
        </div>
        <div style={{ marginBottom: 'var(--space-3)' }}>
          <label style={labelStyle} htmlFor="time-block-title">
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
        <div
          style={{
            display: 'grid',
            gridTemplateColumns: '1fr 1fr',
            gap: 'var(--space-3)',
            marginBottom: 'var(--space-3)',
          }}
        >
          <div>
            <label style={labelStyle} htmlFor="time-block-start">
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
            <label style={labelStyle} htmlFor="time-block-end">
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
        <div style={{ marginBottom: 'var(--space-5)' }}>
          <div style={{ ...labelStyle, marginBottom: 'var(--space-2)' }}>카테고리</div>
          <div style={{ display: 'flex', flexWrap: 'wrap', gap: 'var(--space-2)' }}>
            {CATEGORIES.map((category) => {
              const chosen = category.id === block.category;
              return (
                <button
                  key={category.id}
                  type="button"
                  className="planner-btn"
                  aria-pressed={chosen}
                  onClick={() => update({ category: category.id })}
                  style={{
                    display: 'flex',
                    alignItems: 'center',
                    gap: 'var(--space-1)',
                    background: chosen ? `${category.color}33` : 'transparent',
                    border: chosen ? `1px solid ${category.color}` : '1px solid transparent',
                  }}
                >
                  <span
                    style={{
                      width: 8,
                      height: 8,
                      borderRadius: 'var(--radius-sm)',
                      background: category.color,
                    }}
                  />
                  {category.label}
                </button>
              );
            })}
          </div>
        </div>
        <div style={{ display: 'flex', justifyContent: 'flex-end', gap: 'var(--space-2)' }}>
          {!block.isNew && (
            <button
              type="button"
              className="planner-btn"
              style={{ color: 'var(--text-danger)' }}
              onClick={() => void deleteTimeBlock(block.id)}
            >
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

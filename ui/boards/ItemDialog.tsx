import { useEffect, useId, useRef, useState, type KeyboardEvent, type ReactNode } from 'react';
import { createPortal } from 'react-dom';
import { DialogBackdrop } from '../shared/DialogBackdrop';
import { trapTab } from '../shared/focusTrap';
import { AttachmentList } from './AttachmentList';
import { MarkdownView } from './MarkdownView';

export const ITEM_TITLE_MAX_LENGTH = 200;

export interface ItemDialogProps {
  variant: 'brain-dump' | 'kanban';
  isNew: boolean;
  heading?: string;
  titlePlaceholder: string;
  initialTitle: string;
  initialDescription: string;
  initialAttachments: string;
  // Called for each list change in edit mode; new items get their list on submit.
  storeAttachments?: (attachments: string) => void;
  actions?: ReactNode;
  onClose: () => void;
  onSubmit: (title: string, description: string, attachments: string) => void;
}

const switchButtonStyle = { fontSize: 'var(--text-xs)', padding: '2px var(--space-2)' };

// The state is taken once at opening: later changes of the item in the store do not
// reach an open dialog, and title and description exist only here until submit.
export function ItemDialog(props: ItemDialogProps) {
  const { variant, isNew, heading, titlePlaceholder, storeAttachments, actions, onClose, onSubmit } = props;
  const [title, setTitle] = useState(props.initialTitle);
  const [description, setDescription] = useState(props.initialDescription);
  const [attachments, setAttachments] = useState(props.initialAttachments);
  const [preview, setPreview] = useState(!isNew);
  const titleField = useRef<HTMLInputElement>(null);
  const box = useRef<HTMLDivElement>(null);
  const titleId = useId();

  useEffect(() => {
    if (isNew) titleField.current?.focus();
  }, [isNew]);

  const submit = () => {
    const trimmed = title.trim();
    if (trimmed === '') {
      titleField.current?.focus();
      return;
    }
    onSubmit(trimmed, description, attachments);
  };

  const updateAttachments = (next: string) => {
    setAttachments(next);
    if (!isNew) storeAttachments?.(next);
  };

  const onBoxKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    if (event.key === 'Escape') onClose();
    else if (event.key === 'Tab' && box.current) trapTab(event, box.current);
  };

  const isBrainDump = variant === 'brain-dump';
  const switchButtons = (
    <div style={{ display: 'flex', gap: 'var(--space-1)' }}>
      <button
        type="button"
        className={preview ? 'planner-btn' : 'planner-btn primary'}
        style={switchButtonStyle}
        onClick={() => setPreview(false)}
      >
        편집
      </button>
      <button
        type="button"
        className={preview ? 'planner-btn primary' : 'planner-btn'}
        style={switchButtonStyle}
        onClick={() => setPreview(true)}
      >
        미리보기
      </button>
    </div>
  );

  return createPortal(
    <DialogBackdrop onClose={onClose}>
      <div
        ref={box}
        className="block-modal"
        role="dialog"
        aria-modal="true"
        style={{ width: 520, maxHeight: '90vh', overflowY: 'auto' }}
        onClick={(event) => event.stopPropagation()}
        onKeyDown={onBoxKeyDown}
      >
        {heading && (
          <h3 style={{ fontSize: 'var(--text-lg)', fontWeight: 'var(--weight-semibold)', marginBottom: 'var(--space-4)' }}>
            {heading}
          </h3>
        )}
        {isBrainDump && (
          <label
            htmlFor={titleId}
            style={{ display: 'block', fontSize: 'var(--text-sm)', color: 'var(--text-secondary)', marginBottom: 'var(--space-1)' }}
          >
            제목
          </label>
        )}
        <input
          id={titleId}
          data-item-title=""
          ref={titleField}
          className="planner-input"
          type="text"
          value={title}
          maxLength={ITEM_TITLE_MAX_LENGTH}
          placeholder={titlePlaceholder}
          onChange={(event) => setTitle(event.currentTarget.value)}
          onKeyDown={(event) => {
            // The Enter that ends a Korean syllable's composition belongs to the input
            // method, not to the dialog.
            if (event.key === 'Enter' && !event.shiftKey && !event.nativeEvent.isComposing) {
              event.preventDefault();
              submit();
            }
          }}
          style={
            isBrainDump
              ? { marginBottom: 'var(--space-3)' }
              : { fontSize: 'var(--text-lg)', fontWeight: 'var(--weight-semibold)', marginBottom: 'var(--space-3)' }
          }
        />
        <div
          style={{
            display: 'flex',
            alignItems: 'center',
            justifyContent: isBrainDump ? 'space-between' : 'flex-end',
            marginBottom: 'var(--space-2)',
          }}
        >
          {isBrainDump && <span style={{ fontSize: 'var(--text-sm)', color: 'var(--text-secondary)' }}>내용</span>}
          {switchButtons}
        </div>
        <div style={{ minHeight: 150 }}>
          {preview ? (
            <div
              data-testid="item-preview"
              style={{
                minHeight: 150,
                padding: 'var(--space-3)',
                ...(isBrainDump ? { border: '1px solid var(--border-subtle)', borderRadius: 'var(--radius-lg)' } : {}),
              }}
            >
              {description === '' ? (
                <span style={{ color: 'var(--text-placeholder)', fontSize: 'var(--text-sm)' }}>내용이 없습니다</span>
              ) : (
                <MarkdownView content={description} />
              )}
            </div>
          ) : (
            <textarea
              value={description}
              placeholder="마크다운으로 상세 내용을 작성하세요..."
              onChange={(event) => setDescription(event.currentTarget.value)}
              style={{
                width: '100%',
                minHeight: 150,
                padding: 'var(--space-2) var(--space-3)',
                fontFamily: 'var(--font-mono)',
                fontSize: 'var(--text-sm)',
                color: 'var(--text-primary)',
                background: 'var(--bg-surface)',
                border: '1px solid var(--border-default)',
                borderRadius: 'var(--radius-lg)',
                resize: 'vertical',
                outline: 'none',
              }}
            />
          )}
        </div>
        <AttachmentList attachments={attachments} onUpdate={updateAttachments} />
        <div
          style={{
            display: 'flex',
            alignItems: 'center',
            justifyContent: 'space-between',
            gap: 'var(--space-2)',
            marginTop: 'var(--space-4)',
          }}
        >
          <div style={{ display: 'flex', flexWrap: 'wrap', gap: 'var(--space-1)' }}>{!isNew && actions}</div>
          <div style={{ display: 'flex', gap: 'var(--space-2)' }}>
            <button type="button" className="planner-btn" onClick={onClose}>
              취소
            </button>
            <button type="button" className="planner-btn primary" onClick={submit}>
              {isNew ? '추가' : '저장'}
            </button>
          </div>
        </div>
      </div>
    </DialogBackdrop>,
    document.body,
  );
}

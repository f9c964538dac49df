import { useEffect, useId, useRef, useState, type KeyboardEvent, type ReactNode } from 'react';
import { createPortal } from 'react-dom';
import { DialogBackdrop } from '../shared/DialogBackdrop';
import { trapTab } from '../shared/focusTrap';
import { registerHeldSaves } from '../shared/heldSaves';
import { AttachmentList } from './AttachmentList';
import { DESCRIPTION_TOO_LONG, descriptionTooLong } from './descriptionLimit';
import { MarkdownView } from './MarkdownView';
import { ADD_FAILURES } from './useItemsStore';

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
  // An add answers null once the item is stored, and the dialog closes; else the failure,
  // and the dialog stays open with everything typed so that the user can try again.
  onSubmit: (title: string, description: string, attachments: string) => Promise<string | null> | void;
}

interface Fields {
  title: string;
  description: string;
  attachments: string;
}

function sendable(fields: Fields): boolean {
  return fields.title !== '' && !descriptionTooLong(fields.description);
}

// The state is taken once at opening: later changes of the item in the store do not
// reach an open dialog, and title and description exist only here until submit.
export function ItemDialog(props: ItemDialogProps) {
  const { variant, isNew, heading, titlePlaceholder, storeAttachments, actions, onClose, onSubmit } = props;
  const [title, setTitle] = useState(props.initialTitle);
  const [description, setDescription] = useState(props.initialDescription);
  const [attachments, setAttachments] = useState(props.initialAttachments);
  const [preview, setPreview] = useState(!isNew);
  // Why the last submit was refused; the dialog stays open with everything typed.
  const [refusal, setRefusal] = useState<string | null>(null);
  // An add on its way: a second submit would add the item twice.
  const [adding, setAdding] = useState(false);
  const addingNow = useRef(false);
  const addOnItsWay = useRef<Promise<void> | null>(null);
  // Once an add was asked for, what the dialog holds is a save like any other: kept while
  // it is not stored, sent again by itself and at quit, dropped only when the dialog is
  // closed. The latest submit reads what the dialog holds now.
  // What the last add asked for goes again when what the dialog holds now cannot be sent
  // (a title emptied since): the user asked for it, and only closing the dialog drops it.
  const asked = useRef<Fields | null>(null);
  const latestSendHeld = useRef<() => Promise<void> | undefined>(() => undefined);
  const latestHeldTitle = useRef<string | null>(null);
  const open = useRef(true);
  const titleField = useRef<HTMLInputElement>(null);
  const box = useRef<HTMLDivElement>(null);
  const titleId = useId();

  useEffect(() => {
    if (isNew) titleField.current?.focus();
  }, [isNew]);

  useEffect(() => {
    open.current = true;
    return () => {
      open.current = false;
    };
  }, []);

  // Once closed, the dialog leaves the answer to the store and its notice: closing it must
  // not reach a dialog opened since.
  const awaitAdd = async (added: Promise<string | null>) => {
    addingNow.current = true;
    setAdding(true);
    const failure = await added;
    if (!open.current) return;
    addingNow.current = false;
    setAdding(false);
    if (failure === null) onClose();
    else setRefusal(failure);
  };

  const now: Fields = { title: title.trim(), description, attachments };

  const send = (fields: Fields): Promise<void> | undefined => {
    setRefusal(null);
    const added = onSubmit(fields.title, fields.description, fields.attachments);
    if (!added) return undefined;
    if (isNew) asked.current = fields;
    addOnItsWay.current = awaitAdd(added);
    return addOnItsWay.current;
  };

  const submit = (): Promise<void> | undefined => {
    if (addingNow.current) return addOnItsWay.current ?? undefined;
    if (now.title === '') {
      titleField.current?.focus();
      return undefined;
    }
    if (descriptionTooLong(description)) {
      setRefusal(DESCRIPTION_TOO_LONG);
      return undefined;
    }
    return send(now);
  };

  // The held add: what the dialog holds now when it can be sent, else what was asked for.
  const heldFields = (): Fields | null => (asked.current === null ? null : sendable(now) ? now : asked.current);
  latestSendHeld.current = () => {
    if (addingNow.current) return addOnItsWay.current ?? undefined;
    const fields = heldFields();
    return fields === null ? undefined : send(fields);
  };
  latestHeldTitle.current = heldFields()?.title ?? null;

  const heldKind = isNew ? ADD_FAILURES[variant] : null;
  useEffect(() => {
    if (heldKind === null) return undefined;
    const what = variant === 'brain-dump' ? '메모' : '카드';
    return registerHeldSaves(
      heldKind,
      () => latestSendHeld.current(),
      () => (latestHeldTitle.current === null ? [] : [`${what} "${latestHeldTitle.current}" 추가`]),
    );
  }, [heldKind, variant]);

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
    <div className="item-dialog-switch">
      <button type="button" className={preview ? 'planner-btn' : 'planner-btn primary'} onClick={() => setPreview(false)}>
        편집
      </button>
      <button type="button" className={preview ? 'planner-btn primary' : 'planner-btn'} onClick={() => setPreview(true)}>
        미리보기
      </button>
    </div>
  );

  return createPortal(
    <DialogBackdrop onClose={onClose}>
      <div
        ref={box}
        className="block-modal item-dialog"
        role="dialog"
        aria-modal="true"
        onClick={(event) => event.stopPropagation()}
        onKeyDown={onBoxKeyDown}
      >
        {heading && (
          <h3 className="dialog-heading">{heading}</h3>
        )}
        {isBrainDump && (
          <label htmlFor={titleId} className="dialog-label">
            제목
          </label>
        )}
        <input
          id={titleId}
          data-item-title=""
          ref={titleField}
          className={isBrainDump ? 'planner-input item-dialog-title' : 'planner-input item-dialog-title prominent'}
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
              void submit();
            }
          }}
        />
        <div className="item-dialog-switch-row">
          {isBrainDump && <span className="item-dialog-content-label">내용</span>}
          {switchButtons}
        </div>
        <div className="item-dialog-description">
          {preview ? (
            <div data-testid="item-preview" className={isBrainDump ? 'item-dialog-preview framed' : 'item-dialog-preview'}>
              {description === '' ? (
                <span className="item-dialog-empty">내용이 없습니다</span>
              ) : (
                <MarkdownView content={description} />
              )}
            </div>
          ) : (
            <textarea
              className="item-dialog-textarea"
              value={description}
              placeholder="마크다운으로 상세 내용을 작성하세요..."
              onChange={(event) => {
                setDescription(event.currentTarget.value);
                setRefusal(null);
              }}
            />
          )}
        </div>
        {refusal !== null && (
          <p className="item-dialog-refusal" role="alert">
            {refusal}
          </p>
        )}
        <AttachmentList attachments={attachments} onUpdate={updateAttachments} />
        <div className="item-dialog-footer">
          <div className="item-dialog-actions">{!isNew && actions}</div>
          <div className="dialog-buttons">
            <button type="button" className="planner-btn" onClick={onClose}>
              취소
            </button>
            <button type="button" className="planner-btn primary" disabled={adding} onClick={() => void submit()}>
              {isNew ? '추가' : '저장'}
            </button>
          </div>
        </div>
      </div>
    </DialogBackdrop>,
    document.body,
  );
}

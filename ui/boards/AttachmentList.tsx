import { FileText, Paperclip, X } from 'lucide-react';
import { commandClient } from '../client/commandClient';
import { openFileDialog } from '../client/dialogs';
import { reportError } from '../shared/reportError';
import { displayedAttachmentName, formatAttachmentList, parseAttachmentList } from './attachmentNames';

export interface AttachmentListProps {
  attachments: string;
  onUpdate: (attachments: string) => void;
  readonly?: boolean;
}

// Copies the chosen files one after another, in the dialog's order, onto the list as it
// was when the button was pressed. One failed copy drops the whole change; the copies
// made before it stay unlinked in the folder.
export async function attachChosenFiles(current: string[]): Promise<string[] | null> {
  const chosen = await openFileDialog({ multiple: true });
  if (chosen === null || chosen === undefined) return null;
  const paths = Array.isArray(chosen) ? chosen : [chosen];
  const next = current.slice();
  for (const path of paths) {
    next.push(await commandClient.attachFile(path));
  }
  return next;
}

export function AttachmentList({ attachments, onUpdate, readonly = false }: AttachmentListProps) {
  const names = parseAttachmentList(attachments);

  const attach = async () => {
    try {
      const next = await attachChosenFiles(names);
      if (next) onUpdate(formatAttachmentList(next));
    } catch (error) {
      reportError('Failed to attach file:', error);
    }
  };

  const open = (name: string) => {
    commandClient.openAttachment(name).catch((error: unknown) => reportError('Failed to open attachment:', error));
  };

  return (
    <div className={names.length > 0 ? 'attachment-list has-rows' : 'attachment-list'}>
      {!readonly && (
        <button
          type="button"
          className="planner-btn"
          onClick={() => void attach()}
          style={{ display: 'inline-flex', alignItems: 'center', gap: 'var(--space-1)', fontSize: 'var(--text-sm)' }}
        >
          <Paperclip size={13} />
          파일 첨부
        </button>
      )}
      {names.length > 0 && (
        <div className="attachment-list-rows">
          {names.map((name, index) => {
            const shown = displayedAttachmentName(name);
            return (
              <div
                key={`${index}-${name}`}
                data-attachment={name}
                style={{
                  display: 'flex',
                  alignItems: 'center',
                  gap: 'var(--space-2)',
                  padding: 'var(--space-1) var(--space-2)',
                  fontSize: 'var(--text-sm)',
                  background: 'var(--bg-hover)',
                  borderRadius: 'var(--radius-md)',
                }}
              >
                <FileText size={13} style={{ flexShrink: 0, color: 'var(--text-tertiary)' }} />
                <span
                  title={shown}
                  onClick={() => open(name)}
                  style={{
                    flex: 1,
                    minWidth: 0,
                    color: 'var(--accent)',
                    cursor: 'pointer',
                    whiteSpace: 'nowrap',
                    overflow: 'hidden',
                    textOverflow: 'ellipsis',
                  }}
                >
                  {shown}
                </span>
                {!readonly && (
                  <button
                    type="button"
                    aria-label="첨부 삭제"
                    onClick={() => onUpdate(formatAttachmentList(names.filter((_, at) => at !== index)))}
                    style={{
                      width: 20,
                      height: 20,
                      display: 'flex',
                      alignItems: 'center',
                      justifyContent: 'center',
                      border: 'none',
                      background: 'transparent',
                      color: 'var(--text-tertiary)',
                      cursor: 'pointer',
                      padding: 0,
                      flexShrink: 0,
                    }}
                  >
                    <X size={12} />
                  </button>
                )}
              </div>
            );
          })}
        </div>
      )}
    </div>
  );
}

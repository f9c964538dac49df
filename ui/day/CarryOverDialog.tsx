import { useState } from 'react';
import type { Priority } from '../client/types';
import { DialogBackdrop } from '../shared/DialogBackdrop';
import { confirmCarryOver, type CarryOver } from './carryOver';
import { useDayStore } from './useDayStore';

export interface CarryOverDialogProps {
  items: Priority[];
  onConfirm: (chosen: Priority[]) => void;
  onDismiss: () => void;
}

export function CarryOverDialog({ items, onConfirm, onDismiss }: CarryOverDialogProps) {
  const [ticked, setTicked] = useState(() => new Set(items.map((item) => item.id)));

  const toggle = (id: string, on: boolean) =>
    setTicked((current) => {
      const next = new Set(current);
      if (on) next.add(id);
      else next.delete(id);
      return next;
    });

  const chosen = items.filter((item) => ticked.has(item.id));

  return (
    <DialogBackdrop onClose={onDismiss}>
      <div className="block-modal" role="dialog" aria-modal="true" onClick={(event) => event.stopPropagation()}>
        <div
          style={{ fontSize: 'var(--text-lg)', fontWeight: 'var(--weight-semibold)', marginBottom: 'var(--space-1)' }}
        >
          어제 미완료 항목
        </div>
        <div style={{ fontSize: 'var(--text-sm)', color: 'var(--text-secondary)', marginBottom: 'var(--space-4)' }}>
          어제 완료하지 못한 우선순위가 있습니다. 오늘로 가져올까요?
        </div>
        <div style={{ marginBottom: 'var(--space-4)' }}>
          {items.map((item) => (
            <label
              key={item.id}
              style={{
                display: 'flex',
                alignItems: 'center',
                gap: 'var(--space-2)',
                padding: 'var(--space-2) 0',
                fontSize: 'var(--text-base)',
                cursor: 'pointer',
              }}
            >
              <input
                type="checkbox"
                checked={ticked.has(item.id)}
                onChange={(event) => toggle(item.id, event.currentTarget.checked)}
                style={{ width: 16, height: 16, accentColor: 'var(--accent)' }}
              />
              {item.text}
            </label>
          ))}
        </div>
        <div style={{ display: 'flex', justifyContent: 'flex-end', gap: 'var(--space-2)' }}>
          <button type="button" className="planner-btn" onClick={onDismiss}>
            건너뛰기
          </button>
          <button
            type="button"
            className="planner-btn primary"
            disabled={chosen.length === 0}
            onClick={() => onConfirm(chosen)}
          >
            {chosen.length}개 가져오기
          </button>
        </div>
      </div>
    </DialogBackdrop>
  );
}

// Drawn over the whole frame, whatever the tab, while yesterday's rows are on offer. The
// rows chosen join the day held on screen: while no day is held (its load has not answered,
// or failed), the offer waits, since a choice made then would have nowhere to go.
export function CarryOverOffer({ carryOver }: { carryOver: CarryOver }) {
  const dayHeld = useDayStore((s) => s.dayKey !== null);
  if (!carryOver.open || !dayHeld) return null;
  return (
    <CarryOverDialog
      items={carryOver.items}
      onConfirm={(chosen) => {
        confirmCarryOver(chosen);
        carryOver.close();
      }}
      onDismiss={carryOver.close}
    />
  );
}

import type { CSSProperties, KeyboardEvent, MouseEvent } from 'react';

export interface CheckboxProps {
  checked: boolean;
  onClick: (event?: MouseEvent<HTMLDivElement>) => void;
  style?: CSSProperties;
  // The box draws no text of its own: what it marks done is named here for screen readers.
  label?: string;
}

export function Checkbox({ checked, onClick, style, label }: CheckboxProps) {
  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    if (event.key === ' ' || event.key === 'Enter') {
      event.preventDefault();
      onClick();
    }
  };
  return (
    <div
      className={checked ? 'checkbox checked' : 'checkbox'}
      role="checkbox"
      aria-checked={checked}
      aria-label={label}
      tabIndex={0}
      style={style}
      onClick={onClick}
      onKeyDown={onKeyDown}
    >
      {checked && (
        <svg width="10" height="10" viewBox="0 0 10 10" fill="none" aria-hidden="true">
          <path d="M2 5l2.5 2.5L8 3" stroke="white" strokeWidth="1.5" />
        </svg>
      )}
    </div>
  );
}

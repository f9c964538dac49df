import { fireEvent, render, screen } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { Checkbox } from '@/frame/Checkbox';

describe('Checkbox', () => {
  it('is a focusable checkbox that shows its state and a white tick when checked', () => {
    const { rerender } = render(<Checkbox checked={false} onClick={() => {}} />);
    const box = screen.getByRole('checkbox');
    expect([box.className, box.getAttribute('aria-checked'), box.tabIndex]).toEqual(['checkbox', 'false', 0]);
    expect(box.querySelector('svg')).toBeNull();
    rerender(<Checkbox checked onClick={() => {}} />);
    expect([box.className, box.getAttribute('aria-checked')]).toEqual(['checkbox checked', 'true']);
    const path = box.querySelector('svg path')!;
    expect([path.getAttribute('d'), path.getAttribute('stroke'), path.getAttribute('stroke-width')]).toEqual([
      'M2 5l2.5 2.5L8 3',
      'white',
      '1.5',
    ]);
    expect(box.querySelector('svg')!.getAttribute('viewBox')).toBe('0 0 10 10');
  });

  it.each([' ', 'Enter'])('%j calls onClick once with no argument and prevents the default', (key) => {
    const onClick = vi.fn();
    render(<Checkbox checked={false} onClick={onClick} />);
    const event = new KeyboardEvent('keydown', { key, bubbles: true, cancelable: true });
    screen.getByRole('checkbox').dispatchEvent(event);
    expect(onClick).toHaveBeenCalledTimes(1);
    expect(onClick).toHaveBeenCalledWith();
    expect(event.defaultPrevented).toBe(true);
  });

  it('a click calls onClick; other keys do nothing', () => {
    const onClick = vi.fn();
    render(<Checkbox checked onClick={onClick} style={{ marginTop: 6 }} />);
    const box = screen.getByRole('checkbox');
    fireEvent.click(box);
    fireEvent.keyDown(box, { key: 'a' });
    expect(onClick).toHaveBeenCalledTimes(1);
    expect(box.style.marginTop).toBe('6px');
  });
});

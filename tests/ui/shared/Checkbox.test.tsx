import { fireEvent, render, screen } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { Checkbox } from '@/shared/Checkbox';

describe('Checkbox', () => {
  // The points a path's M, L and l commands pass through, in the drawing's units.
  function pathPoints(d: string): [number, number][] {
    const points: [number, number][] = [];
    let at: [number, number] = [0, 0];
    for (const [, command, numbers] of d.matchAll(/([MLml])([^MLml]*)/g)) {
      const values = numbers.trim().split(/[\s,]+/).map(Number);
      for (let k = 0; k + 1 < values.length; k += 2) {
        const relative = command === 'l' || (command === 'm' && points.length > 0);
        at = relative ? [at[0] + values[k], at[1] + values[k + 1]] : [values[k], values[k + 1]];
        points.push(at);
      }
    }
    return points;
  }

  it('is a focusable checkbox that shows its state and draws a white tick only when checked', () => {
    const { rerender } = render(<Checkbox checked={false} onClick={() => {}} />);
    const box = screen.getByRole('checkbox');
    expect([box.className, box.getAttribute('aria-checked'), box.tabIndex]).toEqual(['checkbox', 'false', 0]);
    expect(box.querySelector('svg')).toBeNull();
    rerender(<Checkbox checked onClick={() => {}} />);
    expect([box.className, box.getAttribute('aria-checked')]).toEqual(['checkbox checked', 'true']);

    const svg = box.querySelector('svg')!;
    expect(svg.getAttribute('aria-hidden')).toBe('true');
    const paths = svg.querySelectorAll('path');
    expect(paths).toHaveLength(1);
    const tick = paths[0];
    // A stroke, not a filled shape, in white so it stands out on the accent fill.
    expect(svg.getAttribute('fill') ?? tick.getAttribute('fill')).toBe('none');
    expect(tick.getAttribute('stroke')).toBe('white');
    expect(Number(tick.getAttribute('stroke-width'))).toBeGreaterThan(0);
    // A tick: one line down to a corner and a longer one up from it, all inside the box.
    const [minX, minY, width, height] = svg.getAttribute('viewBox')!.split(' ').map(Number);
    const points = pathPoints(tick.getAttribute('d')!);
    expect(points).toHaveLength(3);
    for (const [x, y] of points) {
      expect(x).toBeGreaterThanOrEqual(minX);
      expect(x).toBeLessThanOrEqual(minX + width);
      expect(y).toBeGreaterThanOrEqual(minY);
      expect(y).toBeLessThanOrEqual(minY + height);
    }
    const [start, corner, end] = points;
    expect(start[0] < corner[0] && corner[0] < end[0]).toBe(true);
    expect(corner[1]).toBeGreaterThan(start[1]);
    expect(end[1]).toBeLessThan(start[1]);
    expect(Math.hypot(end[0] - corner[0], end[1] - corner[1])).toBeGreaterThan(Math.hypot(corner[0] - start[0], corner[1] - start[1]));

    rerender(<Checkbox checked={false} onClick={() => {}} />);
    expect(box.querySelector('svg')).toBeNull();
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

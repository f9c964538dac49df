import { SLOT_COUNT, slotLabel } from './slots';

export interface SlotChoice {
  value: number;
  label: string;
}

export function startChoices(): SlotChoice[] {
  return Array.from({ length: SLOT_COUNT }, (_, k) => ({ value: k, label: slotLabel(k) }));
}

// Every boundary after the start, up to the end of the grid at 03:00.
export function endChoices(startSlot: number): SlotChoice[] {
  const choices: SlotChoice[] = [];
  for (let k = startSlot + 1; k <= SLOT_COUNT; k++) choices.push({ value: k, label: slotLabel(k) });
  return choices;
}

// A start moved to or past the end pulls the end along to the first boundary after it.
export function withStart<T extends { startSlot: number; endSlot: number }>(block: T, startSlot: number): T {
  return { ...block, startSlot, endSlot: startSlot >= block.endSlot ? startSlot + 1 : block.endSlot };
}

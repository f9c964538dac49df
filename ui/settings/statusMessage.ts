export type StatusType = 'success' | 'error';

export interface StatusMessage {
  text: string;
  type: StatusType;
}

export type Report = (text: string, type?: StatusType) => void;

export const NO_STATUS: StatusMessage = { text: '', type: 'success' };

// A rejection is shown as the core or the dialog gave it: usually already a text.
export function errorText(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}

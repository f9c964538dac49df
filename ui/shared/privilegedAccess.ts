// Supplied when the interface is built (QUELMORA_PRIVILEGED_ACCESS_WORD), never stored
// in local storage and never drawn.
export const privilegedAccessWord: string = __PRIVILEGED_ACCESS_WORD__;

// The shell puts its bridge on the window before this script runs; every call to the
// core goes through here.
export function invoke<T = unknown>(name: string, args?: object, options?: unknown): Promise<T> {
  return window.quelmora.invoke(name, args ?? {}, options) as Promise<T>;
}

// A key whose value is undefined must not reach the core at all, so that the core can
// answer "missing field" instead of guessing a value.
export function argsOf(values: Record<string, unknown>): Record<string, unknown> {
  const out: Record<string, unknown> = {};
  for (const key of Object.keys(values)) {
    if (values[key] !== undefined) out[key] = values[key];
  }
  return out;
}

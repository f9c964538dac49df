import { useLayoutEffect, useRef } from 'react';
import { trapTab } from '../shared/focusTrap';
import { QUIT_RETRY_MS, quitWithoutSaving, useHeldSavesStore } from '../shared/heldSaves';

const RETRY_SECONDS = QUIT_RETRY_MS / 1000;

// While the program waits at its end for saves that keep failing: over everything, so
// that nothing more is typed, it names what waits and why, and offers to end without it.
// It needs no answer to end: the program ends by itself once everything is stored.
export function QuitWait() {
  const quit = useHeldSavesStore((s) => s.quit);
  const held = useHeldSavesStore((s) => s.held);
  const causes = useHeldSavesStore((s) => s.causes);
  const heading = useRef<HTMLHeadingElement>(null);
  const box = useRef<HTMLDivElement>(null);
  const shown = quit === 'waiting' || quit === 'dropped';

  // The focus starts on the heading, which does nothing: an Enter or a Space meant for the
  // planner must not throw the held changes away. Dropping them takes a press of its own.
  useLayoutEffect(() => {
    if (shown) heading.current?.focus();
  }, [shown]);

  if (!shown) return null;
  const heldCauses = [...new Set(held.flatMap(({ kind }) => causes[kind] ?? []))];
  return (
    <div
      className="block-overlay quit-wait-overlay"
      onKeyDown={(event) => {
        // No key reaches the planner's shortcuts, and Tab stays on the wait.
        event.stopPropagation();
        if (event.key === 'Tab') trapTab(event, box.current);
      }}
    >
      <div ref={box} className="block-modal quit-wait" role="alertdialog" aria-modal="true" aria-labelledby="quit-wait-heading">
        <h3 ref={heading} id="quit-wait-heading" className="dialog-heading" tabIndex={-1}>
          저장하지 못한 변경이 있어 종료를 기다리고 있습니다
        </h3>
        {quit === 'dropped' ? (
          <p className="quit-wait-text">저장하지 않고 종료하는 중입니다...</p>
        ) : (
          <>
            <p className="quit-wait-text">
              아래 변경을 {RETRY_SECONDS}초마다 다시 저장하고 있습니다. 모두 저장되면 프로그램이 저절로 종료됩니다.
            </p>
            <ul className="quit-wait-list">
              {held.map(({ kind, name }) => (
                <li key={`${kind}\n${name}`}>{name}</li>
              ))}
            </ul>
            {heldCauses.map((cause) => (
              <p key={cause} className="quit-wait-cause">
                원인: {cause}
              </p>
            ))}
            <div className="dialog-buttons">
              <button type="button" className="planner-btn danger" onClick={quitWithoutSaving}>
                저장하지 않고 종료
              </button>
            </div>
          </>
        )}
      </div>
    </div>
  );
}

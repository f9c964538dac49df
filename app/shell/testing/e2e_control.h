#pragma once
// A test-only control channel for the end-to-end suite, off unless the environment has
// QUELMORA_E2E_CONTROL=1. With it on, the shell reads one command per line on standard
// input ("close", "tray-double-click", "tray-left-press", "tray-menu <id>", "minimize",
// "window") and writes what the harness may observe (window state, notifications shown)
// as lines "quelmora-e2e <json>" on standard output. The desktop program a user starts
// never reads either.

namespace quelmora::shell {

class Application;

void attach_e2e_control_from_environment(Application& app);

// With the control on, a start-up failure's message box is reported as it shows
// ({"event":"failure-notice","title":...,"text":...}) and closed, so a test is not held
// by it. Called first thing, before anything can fail.
void report_failure_notices_from_environment();

}  // namespace quelmora::shell

#pragma once
// The scripts the shell puts into every document of the page, carried in the program;
// the build writes the text of each into a generated source.

namespace quelmora::shell {

// shell/web/page_guard.js: the guard of the page's navigations and links, in a world of
// its own.
extern const char kPageGuardScript[];

// shell/web/page_rules.js: no WebRTC and no second window, in every window and frame of
// the page's own world.
extern const char kPageRulesScript[];

}  // namespace quelmora::shell

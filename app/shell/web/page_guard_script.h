#pragma once
// The guard of the page's navigations and links, shell/web/page_guard.js, carried in the
// program; the build writes its text into a generated source.

namespace quelmora::shell {

extern const char kPageGuardScript[];

}  // namespace quelmora::shell

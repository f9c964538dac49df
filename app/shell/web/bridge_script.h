#pragma once
// The page's side of the bridge, shell/web/bridge.js, carried in the program; the build
// writes its text into a generated source.

namespace quelmora::shell {

extern const char kBridgeScript[];

}  // namespace quelmora::shell

#pragma once
// What the build compiles into the executable: the interface's files, Brotli-compressed
// and keyed by request path, and the program's icon as a PNG.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace quelmora::shell {

struct EmbeddedAsset {
  std::string_view path;  // "/index.html", "/assets/index-<hash>.js", ...
  std::string_view mime;
  std::span<const std::uint8_t> brotli;
  std::size_t size;  // bytes once expanded
};

// Generated from the interface's build output.
std::span<const EmbeddedAsset> embedded_assets();

// The 32 x 32 RGBA PNG shown for the window, the taskbar and the tray.
std::span<const std::uint8_t> embedded_icon_png();

}  // namespace quelmora::shell

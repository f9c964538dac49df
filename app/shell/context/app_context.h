#pragma once
// Everything the shell needs to run the program, compiled in: the product's
// configuration, its one window, the icon, the interface's files and the grants.

#include <QImage>
#include <span>
#include <string>
#include <vector>

#include "shell/assets/embedded.h"
#include "shell/context/capabilities.h"

namespace quelmora::shell {

struct SemanticVersion {
  int major = 0;
  int minor = 0;
  int patch = 0;
  std::string text() const;
};

// Accepts MAJOR.MINOR.PATCH with plain decimal numbers; throws std::invalid_argument.
SemanticVersion parse_semantic_version(std::string_view text);

struct WindowConfig {
  std::string label;
  std::string page;  // path of the page on the program's own scheme
  std::string title;
  int width = 0;
  int height = 0;
  int min_width = 0;
  int min_height = 0;
  bool visible = true;
};

struct AppConfig {
  std::string product_name;
  std::string version;
  std::string identifier;
  std::vector<WindowConfig> windows;
};

struct PackageInfo {
  std::string name;
  SemanticVersion version;
  std::string description;
  std::string package_name;
  std::string authors;
};

struct AppContext {
  AppConfig config;
  PackageInfo package;
  QImage default_icon;  // 32 x 32 RGBA
  std::span<const EmbeddedAsset> assets;
  CapabilityAuthority authority;
};

// Takes nothing from the disk or the environment; throws when a compiled-in value does
// not parse (which would be a build mistake).
AppContext build_app_context();

}  // namespace quelmora::shell

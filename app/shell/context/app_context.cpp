/*
 * Builds the compiled-in context in one pass: configuration first, then the package data that
 * takes its version from it, then the icon, the assets and the grants. The version and the icon
 * are checked on the way, and either one throws when it is wrong, so a context that is returned
 * has both in the expected form.
 */
#include "shell/context/app_context.h"

#include <charconv>
#include <stdexcept>

namespace quelmora::shell {

namespace {

// from_chars by itself would take "-1" and stop quietly at the "x" of "1x", so digits and end are
// checked as well. "0" passes, "01" does not, and 2147483648 is refused through `ec` as too large
// for int.
int parse_number(std::string_view part, std::string_view whole) {
  int value = 0;
  const auto* end = part.data() + part.size();
  const auto [ptr, ec] = std::from_chars(part.data(), end, value);
  const bool leading_zero = part.size() > 1 && part.front() == '0';
  const bool digits_only = part.find_first_not_of("0123456789") == std::string_view::npos;
  if (part.empty() || !digits_only || ec != std::errc() || ptr != end || leading_zero) {
    throw std::invalid_argument("invalid semantic version \"" + std::string(whole) + "\"");
  }
  return value;
}

QImage decode_icon() {
  const auto png = embedded_icon_png();
  QImage image = QImage::fromData(png.data(), static_cast<int>(png.size()), "PNG");
  if (image.isNull() || image.width() != 32 || image.height() != 32) {
    throw std::runtime_error("the embedded icon is not a 32 x 32 PNG");
  }
  // One fixed pixel layout, whatever colour type the PNG was stored with.
  return image.convertToFormat(QImage::Format_RGBA8888);
}

}  // namespace

std::string SemanticVersion::text() const {
  return std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
}

SemanticVersion parse_semantic_version(std::string_view text) {
  const auto first = text.find('.');
  const auto second = first == std::string_view::npos ? first : text.find('.', first + 1);
  if (second == std::string_view::npos) {
    throw std::invalid_argument("invalid semantic version \"" + std::string(text) + "\"");
  }
  return {parse_number(text.substr(0, first), text), parse_number(text.substr(first + 1, second - first - 1), text),
          parse_number(text.substr(second + 1), text)};
}

AppContext build_app_context() {
  AppContext context;
  context.config.product_name = "Quelmora";
  context.config.version = "0.1.0";
  context.config.identifier = "com.quelmora.app";
  context.config.windows.push_back(WindowConfig{
      .label = "main",
      .page = "/index.html",
      .title = "Quelmora",
      .width = 1200,
      .height = 800,
      .min_width = 900,
      .min_height = 600,
      .visible = true,
  });

  context.package.name = "Quelmora";
  // Parsed from the configuration's text, so the two versions cannot differ.
  context.package.version = parse_semantic_version(context.config.version);
  context.package.description = "Quelmora - Vintrask Desktop Planner";
  context.package.package_name = "quelmora";
  context.package.authors = "";

  context.default_icon = decode_icon();
  context.assets = embedded_assets();
  context.authority = CapabilityAuthority(default_grants());
  return context;
}

}  // namespace quelmora::shell

#pragma once
// The largest description a note or card may be given. Every later start, the board's
// load and each save of a row carry the whole text; a description of a hundred megabytes
// froze the window for seconds and slowed every start. Rows stored before the limit keep
// their longer descriptions: they load, move and export as before.

#include <cstddef>
#include <optional>
#include <string>

#include "util/result.h"

namespace quelmora {

// 1 MiB of UTF-8 bytes; the interface checks the same count before it sends.
inline constexpr std::size_t kMaxDescriptionBytes = 1024 * 1024;
inline constexpr const char* kDescriptionTooLongText = "설명이 너무 깁니다: 1 MiB까지 저장할 수 있습니다";

inline Status<std::string> check_description_size(const std::string& description) {
  if (description.size() > kMaxDescriptionBytes) return Err{std::string(kDescriptionTooLongText)};
  return success();
}

inline Status<std::string> check_description_size(const std::optional<std::string>& description) {
  return description ? check_description_size(*description) : success();
}

}  // namespace quelmora

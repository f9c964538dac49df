#pragma once
// The longest text the core stores in each field it is given. Every row is read whole at
// each start and on every load of its day or board: one title of 200 MB took more than
// a minute and a half to store and kept every later start from finishing, and one of
// 20 MB made each start take most of a minute. The page's own fields stop far below
// these limits (200 characters for titles, 500 for a priority); the limits are for text
// that comes another way (a calendar file, a script driving the page).
//
// Lengths count UTF-16 code units, as the page's text fields do (util/utf16_length.h).
// Only text coming in is checked: rows stored longer before the limits load, move
// between the boards, go to the archive and back, and export as before. Descriptions
// have their own limit in bytes (boards/description_limit.h).

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "util/result.h"
#include "util/utf16_length.h"

namespace quelmora {

// Titles, priority texts, categories, column keys, ids and dates: a short line each.
inline constexpr std::size_t kMaxTextLength = 10'000;
// A list of stored attachment names (about 30 to 300 characters each, with quotes and
// commas) has room for several hundred files.
inline constexpr std::size_t kMaxAttachmentListLength = 100'000;

struct TextLimit {
  std::size_t max_length;
  const char* too_long_text;  // names the field and the limit
};

inline constexpr TextLimit kDateLimit{kMaxTextLength, "날짜가 너무 깁니다: 10,000자까지 저장할 수 있습니다"};
inline constexpr TextLimit kPriorityIdLimit{kMaxTextLength, "우선순위 ID가 너무 깁니다: 10,000자까지 저장할 수 있습니다"};
inline constexpr TextLimit kPriorityTextLimit{kMaxTextLength, "우선순위가 너무 깁니다: 10,000자까지 저장할 수 있습니다"};
inline constexpr TextLimit kTimeBlockIdLimit{kMaxTextLength,
                                             "타임블록 ID가 너무 깁니다: 10,000자까지 저장할 수 있습니다"};
inline constexpr TextLimit kTimeBlockTitleLimit{kMaxTextLength,
                                                "타임블록 제목이 너무 깁니다: 10,000자까지 저장할 수 있습니다"};
inline constexpr TextLimit kCategoryLimit{kMaxTextLength, "카테고리가 너무 깁니다: 10,000자까지 저장할 수 있습니다"};
inline constexpr TextLimit kNoteTitleLimit{kMaxTextLength,
                                           "아이디어 제목이 너무 깁니다: 10,000자까지 저장할 수 있습니다"};
inline constexpr TextLimit kCardTitleLimit{kMaxTextLength, "카드 제목이 너무 깁니다: 10,000자까지 저장할 수 있습니다"};
inline constexpr TextLimit kColumnLimit{kMaxTextLength, "칸반 열 이름이 너무 깁니다: 10,000자까지 저장할 수 있습니다"};
inline constexpr TextLimit kAttachmentListLimit{kMaxAttachmentListLength,
                                                "첨부 파일 목록이 너무 깁니다: 100,000자까지 저장할 수 있습니다"};

inline Status<std::string> check_text_length(const std::string& text, const TextLimit& limit) {
  if (utf16_length_exceeds(text, limit.max_length)) return Err{std::string(limit.too_long_text)};
  return success();
}

inline Status<std::string> check_text_length(const std::optional<std::string>& text, const TextLimit& limit) {
  return text ? check_text_length(*text, limit) : success();
}

}  // namespace quelmora

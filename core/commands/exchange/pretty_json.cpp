#include "commands/exchange/pretty_json.h"

namespace quelmora {

Result<std::string> to_pretty_json(const SortedJson& document) {
  try {
    return document.dump(2, ' ', false, SortedJson::error_handler_t::strict);
  } catch (const std::exception& e) {
    // Only text that is not UTF-8 can fail here, and the store never hands such text out.
    return Err{std::string(e.what())};
  }
}

}  // namespace quelmora

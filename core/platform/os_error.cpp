/*
 * Appends the number only for codes of the system and generic categories, since values of other
 * categories need not be errno numbers.
 */
#include "platform/os_error.h"

namespace quelmora {

std::string os_error_text(int error_number) {
  return std::system_category().message(error_number) + " (os error " + std::to_string(error_number) + ")";
}

std::string os_error_text(const std::error_code& error) {
  if (error.category() == std::system_category() || error.category() == std::generic_category()) {
    return os_error_text(error.value());
  }
  return error.message();
}

}  // namespace quelmora

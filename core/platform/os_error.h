#pragma once
// How a failed file or process operation is worded for the page: the system's message
// followed by " (os error N)".

#include <string>
#include <system_error>

namespace quelmora {

std::string os_error_text(int error_number);
std::string os_error_text(const std::error_code& error);

}  // namespace quelmora

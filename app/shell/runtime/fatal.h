#pragma once
// The one way a fatal failure ends the program: its message on standard error, the same
// reason in a message box for a user who has no console (failure_notice.h), and exit
// code 101, without unwinding (a half-started web engine is not torn down).

#include <string_view>

namespace quelmora::shell {

inline constexpr int kFatalExitCode = 101;

[[noreturn]] void stop(std::string_view message);

}  // namespace quelmora::shell

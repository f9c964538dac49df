// Any command name of the program with any JSON argument object, through the gateway,
// against a real database. The first byte picks the command; the rest is the argument
// text. Every call must be answered, whatever arrives.
//
// Paths in the arguments are redirected into the fuzz run's own folder so that the
// exports and the attachment copy never touch a file outside it.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "gateway/invoke_handler.h"
#include "platform/default_program.h"
#include "store/database.h"

namespace {

struct FuzzWorld {
  std::filesystem::path dir;
  std::unique_ptr<quelmora::AppState> state;
  quelmora::ScopedDefaultProgram opener{[](const std::filesystem::path&) { return quelmora::Result<quelmora::Unit>(quelmora::success()); }};

  FuzzWorld() {
    dir = std::filesystem::temp_directory_path() / ("quelmora-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "data" / "attachments");
    auto conn = quelmora::open_database(dir / "data" / "quelmora.db");
    if (!conn) __builtin_trap();
    state = std::make_unique<quelmora::AppState>(dir / "data", std::move(conn).value());
  }
};

FuzzWorld& world() {
  static FuzzWorld instance;
  return instance;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  auto& w = world();
  const auto& names = quelmora::command_names();
  const std::string_view command = names[data[0] % names.size()];

  auto parsed = quelmora::parse_arguments(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
  quelmora::Json args = parsed ? std::move(parsed).value() : quelmora::Json::object();
  if (args.is_object()) {
    for (const char* key : {"path", "sourcePath"}) {
      auto it = args.find(key);
      if (it != args.end() && it->is_string()) *it = (w.dir / "exchange-file").string();
    }
  }

  // The shell hands each command its own copy of the arguments, made by recursion.
  const quelmora::Json copy = args;
  auto reply = quelmora::invoke_handler(w.state.get(), command, copy);
  if (!reply) __builtin_trap();  // every one of the program's names is handled
  if (reply->ok) {
    // A reply is always JSON text the page can parse.
    if (!quelmora::Json::accept(reply->text)) __builtin_trap();
  } else if (reply->text.empty()) {
    __builtin_trap();
  }
  return 0;
}

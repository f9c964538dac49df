#pragma once
// A temporary folder per test, and an application built from the real context with the
// program's own hooks but no web content (no browser process in unit tests).

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "shell/runtime/application.h"
#include "support/temp_dir.h"

namespace quelmora::shell::testing {

using quelmora::testing::TempDir;

void write_file(const std::filesystem::path& path, const std::string& text);
std::string read_file(const std::filesystem::path& path);

// The program's own builder (plugins, hooks) over the real context; `setup` replaces
// the start-up hook when given.
std::unique_ptr<Application> make_app(SetupHook setup = {});

// make_app() plus the window "main" (hidden) as run() would create it.
std::unique_ptr<Application> make_app_with_main_window();

// Lets the event loop run until `done` answers true; false after `timeout_ms`.
bool wait_until(const std::function<bool()>& done, int timeout_ms = 5000);

// Runs `command` through the application as the page of the window "main" would and
// waits for the answer.
Reply invoke_sync(Application& app, const std::string& command, const Json& args = Json::object(),
                  Caller caller = Caller{"main", true});

}  // namespace quelmora::shell::testing

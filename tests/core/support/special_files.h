#pragma once
// Paths that are no regular file, the kind a file dialog can still hand over, and a way
// to call a command on them without letting a fault hang the whole suite.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "gateway/invoke_handler.h"

namespace quelmora::testing {

struct SpecialFile {
  std::string kind;
  std::filesystem::path path;
  bool is_pipe = false;
};

// A named pipe nobody has open, a listening socket's name, two devices and a folder,
// made inside `folder` where they are files of their own.
std::vector<SpecialFile> special_files(const std::filesystem::path& folder);

// Runs `call`. A call that waits on an open pipe end is let go after ten seconds by
// opening the pipe's other end, and the test fails: a command must answer such a path
// at once. Answers the reply either way.
Reply answer_without_waiting(const std::function<Reply()>& call, const SpecialFile& file);

}  // namespace quelmora::testing

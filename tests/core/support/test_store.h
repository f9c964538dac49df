#pragma once
// A fresh data folder and database per test, and calls through the real gateway.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "gateway/invoke_handler.h"
#include "store/app_state.h"
#include "support/temp_dir.h"

namespace quelmora::testing {

class StoreTest : public ::testing::Test {
 protected:
  StoreTest();

  // Runs one command through the gateway with the argument object given as JSON text.
  Reply invoke(const std::string& command, const std::string& args_json = "{}");
  // Expects success and answers the reply JSON text.
  std::string ok(const std::string& command, const std::string& args_json = "{}");
  // Expects failure and answers the error text.
  std::string err(const std::string& command, const std::string& args_json = "{}");
  // Runs SQL directly on the test's connection (fixtures, inspection).
  void sql(const std::string& statements);
  // The first column of the first row of a query, as text ("NULL" for null).
  std::string scalar(const std::string& query);
  // Holds the lock and leaves by an exception, as a failing body would.
  void poison();
  // The data folder's database file.
  std::filesystem::path database() const { return data_dir_ / "quelmora.db"; }
  // Closes the state and opens the database again, as at the program's end and its next
  // start.
  void restart();

  TempDir dir_;
  std::filesystem::path data_dir_;
  std::unique_ptr<AppState> state_;
};

}  // namespace quelmora::testing

/*
 * Holds one data folder and one AppState per test and sends commands to the gateway as JSON text.
 * Calls through ok and err both pass through invoke, which turns bad JSON and unknown command
 * names into failed replies. The sql and scalar helpers go around the gateway and take the lock of
 * state_->db themselves, so a test must not hold that lock while calling them. Since restart
 * replaces state_, nothing taken from the old state may be kept across it.
 */
#include "support/test_store.h"

#include <stdexcept>

#include "store/database.h"

namespace quelmora::testing {

StoreTest::StoreTest() : data_dir_(dir_.path() / "data") {
  std::filesystem::create_directories(data_dir_ / "attachments");
  auto conn = open_database(data_dir_ / "quelmora.db");
  if (!conn) throw std::runtime_error(db_error_text(std::move(conn).error()));
  state_ = std::make_unique<AppState>(data_dir_, std::move(conn).value());
}

void StoreTest::restart() {
  // The old state goes first, so its connection does not overlap the new one. If the open fails,
  // state_ stays empty.
  state_.reset();
  auto conn = open_database(database());
  ASSERT_TRUE(conn.ok()) << db_error_text(conn.error());
  state_ = std::make_unique<AppState>(data_dir_, std::move(conn).value());
}

Reply StoreTest::invoke(const std::string& command, const std::string& args_json) {
  // The page's text is parsed before the gateway sees it, as the shell's bridge does.
  auto args = parse_arguments(args_json);
  if (!args) return Reply{false, std::move(args).error()};
  auto reply = invoke_handler(state_.get(), command, *args);
  if (!reply) return Reply{false, command_not_found_text(command)};
  return *reply;
}

std::string StoreTest::ok(const std::string& command, const std::string& args_json) {
  Reply reply = invoke(command, args_json);
  EXPECT_TRUE(reply.ok) << command << " " << args_json << " answered: " << reply.text;
  return reply.text;
}

std::string StoreTest::err(const std::string& command, const std::string& args_json) {
  Reply reply = invoke(command, args_json);
  EXPECT_FALSE(reply.ok) << command << " " << args_json << " answered: " << reply.text;
  return reply.text;
}

void StoreTest::sql(const std::string& statements) {
  auto conn = state_->db.lock();
  ASSERT_TRUE(conn.ok()) << conn.error();
  auto done = (*conn)->execute_batch(statements);
  ASSERT_TRUE(done.ok()) << db_error_text(done.error());
}

std::string StoreTest::scalar(const std::string& query) {
  auto conn = state_->db.lock();
  if (!conn) return "<" + conn.error() + ">";
  auto stmt = (*conn)->prepare(query);
  if (!stmt) return "<" + db_error_text(stmt.error()) + ">";
  auto row = stmt->step();
  // Failures come back as text in angle brackets, so the caller's comparison shows them.
  if (!row || !*row) return "<no row>";
  auto text = stmt->optional_text(0);
  if (text) return text->value_or("NULL");
  auto number = stmt->int64(0);
  if (number) return std::to_string(*number);
  return "<unreadable>";
}

void StoreTest::poison() {
  try {
    // The guard lives inside the try block: unwinding destroys it while the exception is in
    // flight.
    auto conn = state_->db.lock();
    ASSERT_TRUE(conn.ok());
    throw std::runtime_error("a body failed while holding the lock");
  } catch (const std::runtime_error&) {
  }
}

}  // namespace quelmora::testing

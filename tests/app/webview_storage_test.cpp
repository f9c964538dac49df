// The page's local storage lives under the XDG state home; storage left in the per-user
// data folder by earlier versions is carried over once.
#include <gtest/gtest.h>

#include <cstdlib>

#include "shell/web/webview_storage.h"
#include "support.h"

namespace quelmora::shell {
namespace {

namespace fs = std::filesystem;
using testing::read_file;
using testing::TempDir;
using testing::write_file;

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
 public:
  // The old value is copied into a string because the pointer from getenv may no longer be valid
  // after setenv. A null value unsets the variable for the scope.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    // old_ has no value only when the variable was not set before, so unsetting it restores that
    // state rather than leaving an empty value behind.
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(WebviewStorage, StateHomeFollowsXdgStateHome) {
  TempDir home;
  // HOME points into the temporary folder so that the fallback path is known and apart from the
  // user's own.
  ScopedEnv home_env("HOME", home.path().c_str());
  {
    ScopedEnv state("XDG_STATE_HOME", "/somewhere/state");
    EXPECT_EQ(state_home(), fs::path("/somewhere/state"));
  }
  for (const char* ignored : {"relative/state", ""}) {
    ScopedEnv state("XDG_STATE_HOME", ignored);
    EXPECT_EQ(state_home(), home.path() / ".local" / "state") << '"' << ignored << '"';
  }
  ScopedEnv unset("XDG_STATE_HOME", nullptr);
  EXPECT_EQ(state_home(), home.path() / ".local" / "state");
}

TEST(WebviewStorage, ThePathsOfTheIdentifier) {
  TempDir dir;
  // The temporary path lives until the constructor returns, which is enough because setenv copies
  // the value.
  ScopedEnv state("XDG_STATE_HOME", (dir.path() / "state").c_str());
  ScopedEnv data("XDG_DATA_HOME", (dir.path() / "data").c_str());
  const auto paths = webview_storage_paths("com.quelmora.app");
  EXPECT_EQ(paths.current, dir.path() / "state" / "com.quelmora.app" / "webview");
  ASSERT_TRUE(paths.former);
  EXPECT_EQ(*paths.former, dir.path() / "data" / "com.quelmora.app" / "webview");
  EXPECT_FALSE(fs::exists(dir.path() / "data")) << "looking a path up creates nothing";
  EXPECT_FALSE(fs::exists(dir.path() / "state"));
}

class CarryOver : public ::testing::Test {
 protected:
  TempDir dir;
  // Built from dir.path(), so dir must stay declared before it. These are only names: nothing
  // exists below dir until a test writes there.
  WebviewStoragePaths paths{dir.path() / "state" / "com.quelmora.app" / "webview",
                            dir.path() / "data" / "com.quelmora.app" / "webview"};
};

TEST_F(CarryOver, MovesFormerStorageAndRemovesTheEmptiedFolder) {
  write_file(*paths.former / "Local Storage" / "leveldb" / "000003.log", "theme=dark");
  EXPECT_EQ(carry_over_webview_storage(paths), paths.current);
  EXPECT_EQ(read_file(paths.current / "Local Storage" / "leveldb" / "000003.log"), "theme=dark");
  EXPECT_FALSE(fs::exists(*paths.former));
  EXPECT_FALSE(fs::exists(paths.former->parent_path())) << "the identifier folder held nothing else";
  // The clean-up goes up one level: data/com.quelmora.app goes along with webview, while data
  // itself stays although it is now empty.
  EXPECT_TRUE(fs::exists(dir.path() / "data"));
}

TEST_F(CarryOver, KeepsTheIdentifierFolderWhenItHoldsMore) {
  write_file(*paths.former / "Preferences", "{}");
  write_file(paths.former->parent_path() / "quelmora.db", "older database");
  carry_over_webview_storage(paths);
  EXPECT_EQ(read_file(paths.current / "Preferences"), "{}");
  EXPECT_EQ(read_file(paths.former->parent_path() / "quelmora.db"), "older database");
  EXPECT_FALSE(fs::exists(*paths.former));
}

TEST_F(CarryOver, NeverTwice) {
  // Storage at the current location is enough to stop the move; the two files share a name so that
  // an overwrite would show.
  write_file(paths.current / "Preferences", "current");
  write_file(*paths.former / "Preferences", "former");
  carry_over_webview_storage(paths);
  EXPECT_EQ(read_file(paths.current / "Preferences"), "current");
  EXPECT_EQ(read_file(*paths.former / "Preferences"), "former") << "left as it was";
}

TEST_F(CarryOver, NothingToCarryCreatesNothing) {
  carry_over_webview_storage(paths);
  EXPECT_FALSE(fs::exists(dir.path() / "data"));
  EXPECT_FALSE(fs::exists(dir.path() / "state")) << "the web engine makes its own folder";

  carry_over_webview_storage(WebviewStoragePaths{paths.current, std::nullopt});
  EXPECT_FALSE(fs::exists(dir.path() / "state"));
}

TEST_F(CarryOver, AFailedMoveStartsFresh) {
  write_file(*paths.former / "Preferences", "former");
  // A regular file at state makes it impossible to create state/com.quelmora.app below it, so the
  // move must fail. The current path is returned all the same.
  write_file(dir.path() / "state", "a file where the state folder should be");
  EXPECT_EQ(carry_over_webview_storage(paths), paths.current);
  // exists() gives false rather than throwing when a parent in the path is a regular file.
  EXPECT_FALSE(fs::exists(paths.current));
  EXPECT_EQ(read_file(*paths.former / "Preferences"), "former") << "nothing is lost";
}

}  // namespace
}  // namespace quelmora::shell

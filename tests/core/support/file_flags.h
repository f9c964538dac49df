#pragma once
// Immutable and append-only flags (chattr) on the data files, for tests of a database
// that cannot be written, and the two saves of one day those tests make.
//
// Setting the flags needs CAP_LINUX_IMMUTABLE (root) and a file system that has them.

#include <filesystem>
#include <string>
#include <vector>

namespace quelmora::testing {

inline const std::string kUnwritable = "데이터 파일에 쓸 수 없습니다: ";
inline constexpr const char* kFirstSave =
    R"({"date":"2024-03-07","priorities":[{"id":"p1","text":"기획","done":false}]})";
inline constexpr const char* kFirstList = R"([{"id":"p1","text":"기획","done":false,"sort_order":0}])";
inline constexpr const char* kSecondSave =
    R"({"date":"2024-03-07","priorities":[{"id":"p2","text":"검토","done":true}]})";
inline constexpr const char* kSecondList = R"([{"id":"p2","text":"검토","done":true,"sort_order":0}])";
inline constexpr const char* kDay = R"({"date":"2024-03-07"})";

// Runs the chattr tool on `files`. It runs in a process of its own: a descriptor opened
// and closed here on the database or its -shm would drop the POSIX locks SQLite holds.
bool chattr(const std::string& change, const std::vector<std::filesystem::path>& files);

// Sets a flag on files and always takes it off again, even when a test fails: a folder
// holding an immutable file cannot be removed.
class FlagsSet {
 public:
  FlagsSet(std::string flag, std::vector<std::filesystem::path> files);
  ~FlagsSet() { clear(); }
  FlagsSet(const FlagsSet&) = delete;
  FlagsSet& operator=(const FlagsSet&) = delete;

  bool set() const { return set_; }
  void clear();

 private:
  std::string flag_;
  std::vector<std::filesystem::path> files_;
  bool set_ = false;
};

}  // namespace quelmora::testing

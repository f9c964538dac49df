/*
 * Exercises attach_file and open_attachment on a real folder, together with the name rules and the
 * process launcher they rest on. Attaching copies a picked file into the attachments folder under
 * the milliseconds, an underscore and the source's own name, and answers that stored name, which
 * open_attachment takes to find the file again. The fixture holds the clock still, so tests that
 * need distinct names advance millis_ themselves. It also puts a recorder in place of the default
 * program, so opening is checked through opened_. Tests that end a copy part way run it in a
 * forked child, because the signal ends the whole process.
 */
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "boards/board_test.h"
#include "commands/boards/attachment_names.h"
#include "platform/default_program.h"
#include "platform/files.h"

namespace quelmora::testing {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, so comparing it with real content still
// fails the test.
std::string read_all(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  return content.str();
}

// Existing content is replaced, and the temporary stream closes at the end of the statement, so
// the bytes are in the file before the next step reads it.
void write_all(const fs::path& path, const std::string& content) {
  std::ofstream(path, std::ios::binary) << content;
}

class AttachmentsTest : public BoardTest {
 protected:
  // With the clock stopped, a test that leaves millis_ alone can expect the prefix 1700000000000.
  AttachmentsTest() { clock_running_ = false; }

  // Picked files live in a folder of their own beside the attachments. Using the same name again
  // overwrites the earlier file.
  fs::path source(const std::string& name, const std::string& content = "content") {
    fs::create_directories(dir_.path() / "picked");
    const fs::path path = dir_.path() / "picked" / name;
    write_all(path, content);
    return path;
  }
  // Answers the raw JSON reply, quotes included. Tests that need the bare name pass it through
  // Json::parse.
  std::string attach(const fs::path& path) {
    return ok("attach_file", Json{{"sourcePath", path.string()}}.dump());
  }

  // What the page would have opened, recorded instead of started.
  std::vector<fs::path> opened_;
  // The recorder appends to opened_, which is declared before it so that the vector is built first
  // and destroyed last.
  ScopedDefaultProgram opener_{[this](const fs::path& path) -> Result<Unit> {
    opened_.push_back(path);
    return success();
  }};
};

TEST_F(AttachmentsTest, AttachCopiesTheWholeFileUnderTheMillisecondsAndItsOwnName) {
  millis_ = 1700000000123;
  // The length is given because the literal holds a zero byte that would otherwise end the string.
  // Its 20 characters and the closing zero make 21 bytes, and the CR LF at the end would show any
  // text conversion.
  const std::string content("%PDF-1.7\0\xff\xfe binary\r\n", 21);
  EXPECT_EQ(attach(source("report.pdf", content)), R"("1700000000123_report.pdf")");
  EXPECT_EQ(read_all(data_dir_ / "attachments" / "1700000000123_report.pdf"), content);
}

TEST_F(AttachmentsTest, NamesWithKoreanLettersBlanksAndShellSignsReachTheStoredNameUnchanged) {
  const char* names[] = {"회의 자료 (최종).hwp", "a & b.txt", "100% $HOME `x` \"q\" 'q'.txt", "  leading blank"};
  for (const char* name : names) {
    // Each name gets a millisecond of its own, and each file holds its own name as content, so a
    // mixed-up copy would be noticed.
    ++millis_;
    const std::string stored = std::to_string(millis_) + "_" + name;
    EXPECT_EQ(attach(source(name, name)), quoted(stored));
    EXPECT_EQ(read_all(data_dir_ / "attachments" / stored), name);
  }
}

TEST_F(AttachmentsTest, TheSameSourceWithinOneMillisecondReplacesTheFirstCopy) {
  // The first content is longer than the second, so bytes left over from the first copy would show
  // in the final comparison.
  const fs::path path = source("note.txt", "first version, longer");
  const std::string stored = attach(path);
  write_all(path, "second");
  EXPECT_EQ(attach(path), stored);
  EXPECT_EQ(read_all(data_dir_ / "attachments" / "1700000000000_note.txt"), "second");
}

TEST_F(AttachmentsTest, AMissingFolderIsCreatedAgain) {
  fs::remove_all(data_dir_ / "attachments");
  EXPECT_EQ(attach(source("a.txt")), R"("1700000000000_a.txt")");
  EXPECT_TRUE(fs::is_regular_file(data_dir_ / "attachments" / "1700000000000_a.txt"));
}

TEST_F(AttachmentsTest, SourcesThatCannotBeCopiedAnswerTheSystemsErrorAndAddNothing) {
  // The folder is removed first so that the checks at the end show two things: a failed attach
  // still creates it, and leaves nothing in it.
  fs::remove_all(data_dir_ / "attachments");
  fs::create_directories(dir_.path() / "folder");
  struct Case {
    std::string path;
    const char* text;
  };
  // In the last case a path cut at its zero byte would name the existing folder and answer error
  // 21. Error 22 shows that the whole string was considered.
  const Case cases[] = {
      {(dir_.path() / "absent.txt").string(), "No such file or directory (os error 2)"},
      {(dir_.path() / "folder").string(), "Is a directory (os error 21)"},
      // A path ending in ".." has no name of its own; it names a folder here.
      {(dir_.path() / "folder" / "..").string(), "Is a directory (os error 21)"},
      {std::string("/dev/null"), "Not a regular file"},
      {(dir_.path() / "folder").string() + std::string("\0/etc/passwd", 12), "Invalid argument (os error 22)"},
  };
  for (const auto& c : cases) EXPECT_EQ(err("attach_file", Json{{"sourcePath", c.path}}.dump()), c.text) << c.path;
  EXPECT_TRUE(fs::is_directory(data_dir_ / "attachments"));
  EXPECT_TRUE(fs::is_empty(data_dir_ / "attachments"));
}

TEST_F(AttachmentsTest, AFolderThatCannotBeCreatedAnswersItsError) {
  fs::remove_all(data_dir_ / "attachments");
  // A regular file stands where the folder belongs, so the folder can be neither created nor
  // entered.
  write_all(data_dir_ / "attachments", "a file where the folder belongs");
  EXPECT_EQ(err("attach_file", Json{{"sourcePath", source("a.txt").string()}}.dump()), "Not a directory (os error 20)");
}

TEST_F(AttachmentsTest, ACopyIsNeverWrittenThroughALinkToAFileOutsideTheFolder) {
  const fs::path outside = dir_.path() / "outside.txt";
  write_all(outside, "keep me");
  // The link carries exactly the name the stopped clock will give the copy. Following it would
  // overwrite the file outside.
  fs::create_symlink(outside, data_dir_ / "attachments" / "1700000000000_a.txt");
  EXPECT_EQ(err("attach_file", Json{{"sourcePath", source("a.txt").string()}}.dump()),
            "Too many levels of symbolic links (os error 40)");
  EXPECT_EQ(read_all(outside), "keep me");
}

TEST_F(AttachmentsTest, AttachmentsWorkWhileTheLockIsPoisoned) {
  // Neither attachment command answers the poisoned lock's error, unlike the commands that work on
  // the board tables.
  poison();
  EXPECT_EQ(attach(source("a.txt")), R"("1700000000000_a.txt")");
  EXPECT_EQ(ok("open_attachment", R"({"filename":"1700000000000_a.txt"})"), "null");
}

TEST_F(AttachmentsTest, OpenHandsTheStoredFileToTheDefaultProgram) {
  const std::string stored = Json::parse(attach(source("A&B (1) %PATH% 보고서.txt")));
  EXPECT_EQ(ok("open_attachment", Json{{"filename", stored}}.dump()), "null");
  ASSERT_EQ(opened_.size(), 1u);
  EXPECT_TRUE(opened_[0].is_absolute());
  // equivalent compares the files themselves and not the spelling of their paths, so the stored
  // file must exist and be the one handed over.
  EXPECT_TRUE(fs::equivalent(opened_[0], data_dir_ / "attachments" / stored));
  EXPECT_EQ(opened_[0].filename().string(), stored);
}

TEST_F(AttachmentsTest, OnlyAPlainNameOfAnExistingFileIsOpened) {
  // sub/inner.txt really exists, so "File not found" there comes from the form of the name and not
  // from a missing file. Cut at its zero byte, "sub\0/x" would name the existing folder.
  write_all(dir_.path() / "secret.txt", "outside the folder");
  fs::create_directories(data_dir_ / "attachments" / "sub");
  write_all(data_dir_ / "attachments" / "sub" / "inner.txt", "x");
  const std::string names[] = {
      "", ".", "..", "missing.txt", "../quelmora.db", "../../secret.txt", "sub/inner.txt", "sub\\inner.txt",
      "C:secret.txt", "C:\\Windows\\notepad.exe", std::string("sub\0/x", 6), "/etc/passwd",
  };
  for (const auto& name : names) {
    EXPECT_EQ(err("open_attachment", Json{{"filename", name}}.dump()), "File not found") << name;
  }
  EXPECT_TRUE(opened_.empty());
}

TEST_F(AttachmentsTest, AFileRemovedFromTheFolderIsNotFound) {
  const std::string stored = Json::parse(attach(source("a.txt")));
  // The name is well formed and was valid a moment ago, so opening has to look at the folder again
  // each time.
  fs::remove(data_dir_ / "attachments" / stored);
  EXPECT_EQ(err("open_attachment", Json{{"filename", stored}}.dump()), "File not found");
  EXPECT_TRUE(opened_.empty());
}

TEST_F(AttachmentsTest, AFailedStartIsAnswered) {
  const std::string stored = Json::parse(attach(source("a.txt")));
  // This program takes over from the fixture's recorder, and its error must reach the caller
  // unchanged.
  ScopedDefaultProgram failing([](const fs::path&) -> Result<Unit> { return Err{"Permission denied (os error 13)"}; });
  EXPECT_EQ(err("open_attachment", Json{{"filename", stored}}.dump()), "Permission denied (os error 13)");
}

TEST_F(AttachmentsTest, NamesWithAColonOrABackslashAreAttachedAndOpened) {
  // "C:report.txt" keeps its first two characters: neither a colon nor a backslash splits a name
  // here, when attaching or when opening.
  for (const char* name : {"meeting 10:30.txt", "a\\b.txt", "C:report.txt"}) {
    ++millis_;
    const std::string stored = Json::parse(attach(source(name, name)));
    EXPECT_EQ(stored, std::to_string(millis_) + "_" + name);
    EXPECT_EQ(ok("open_attachment", Json{{"filename", stored}}.dump()), "null") << name;
    ASSERT_FALSE(opened_.empty());
    EXPECT_EQ(opened_.back().filename().string(), stored);
    EXPECT_EQ(read_all(opened_.back()), name);
  }
}

// A copy is the user's alone and never a program, whatever the source's bits and the
// umask: the folder is private, and so is each copy in it.
TEST_F(AttachmentsTest, CopiesAreTheUsersAloneWhateverTheSourceAndTheUmask) {
  // The umask belongs to the whole process, so the old value is kept and put back at the end for
  // the tests that follow.
  const mode_t umask_before = ::umask(022);
  for (const mode_t mask : {mode_t{022}, mode_t{000}}) {
    ::umask(mask);
    for (const mode_t source_mode : {mode_t{0644}, mode_t{0755}, mode_t{0600}, mode_t{0777}}) {
      ++millis_;
      const fs::path picked = source("run.sh", "#!/bin/sh\n");
      // The bits are set explicitly because the umask would otherwise take some away when the file
      // is created.
      ASSERT_EQ(::chmod(picked.c_str(), source_mode), 0);
      const std::string stored = Json::parse(attach(picked));
      struct stat info {};
      ASSERT_EQ(::stat((data_dir_ / "attachments" / stored).c_str(), &info), 0);
      // The mask 07777 includes the set-id and sticky bits. A source with 0777 under umask 000
      // must still give 0600, so the mode cannot come from either of them.
      EXPECT_EQ(info.st_mode & 07777, 0600u) << "umask " << mask << ", source " << source_mode;
    }
    // A folder removed while the program runs comes back private too.
    fs::remove_all(data_dir_);
    // source only makes the picked folder, so attaching has to rebuild both the data folder and
    // the attachments folder. Under umask 022 a plain creation would give 0755, not 0700.
    attach(source("again.txt"));
    struct stat folder {};
    ASSERT_EQ(::stat(data_dir_.c_str(), &folder), 0);
    EXPECT_EQ(folder.st_mode & 07777, 0700u) << "umask " << mask;
    ASSERT_EQ(::stat((data_dir_ / "attachments").c_str(), &folder), 0);
    EXPECT_EQ(folder.st_mode & 07777, 0700u) << "umask " << mask;
  }
  ::umask(umask_before);
}

// The temporary file of a copy is private from its first byte: a copy ended part way by
// the file size limit leaves it behind to be looked at.
TEST_F(AttachmentsTest, TheTemporaryFileOfACopyIsTheUsersAloneFromTheStart) {
  // Three MiB against the limit of one MiB set below, so the copy cannot finish.
  const fs::path big = source("big.bin", std::string(3 << 20, 'x'));
  const fs::path folder = data_dir_ / "attachments";
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  // The limits and the umask are set in the child alone and leave the test program untouched.
  if (child == 0) {
    ::umask(0);
    const rlimit no_core{0, 0};
    ::setrlimit(RLIMIT_CORE, &no_core);
    // With the default action for SIGXFSZ, the write that crosses the limit kills the process. If
    // the signal were ignored, the write would fail with an error and the copy could tidy up after
    // itself.
    const rlimit one_mib{1 << 20, 1 << 20};
    ::setrlimit(RLIMIT_FSIZE, &one_mib);
    ::signal(SIGXFSZ, SIG_DFL);
    const Reply reply = invoke("attach_file", Json{{"sourcePath", big.string()}}.dump());
    // _exit skips destructors and exit handlers, so the child does not tear down the fixture that
    // the parent is still using.
    _exit(reply.ok ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << "status " << status;

  std::vector<fs::path> left;
  for (const auto& entry : fs::directory_iterator(folder)) left.push_back(entry.path());
  ASSERT_EQ(left.size(), 1u);
  EXPECT_TRUE(is_replacement_temporary_name(left[0].filename().string())) << left[0];
  // The limit let exactly 1 MiB through, which shows that the copy was cut while writing.
  EXPECT_EQ(fs::file_size(left[0]), 1u << 20);
  struct stat info {};
  ASSERT_EQ(::stat(left[0].c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0600u);
}

TEST_F(AttachmentsTest, ALinkOrAFolderPlacedInTheFolderIsNotOpened) {
  write_all(dir_.path() / "private.txt", "outside the folder");
  // Both entries have plain names, so they pass the name check and are refused for what they are.
  // The link is not followed, although its target is a regular file.
  fs::create_symlink(dir_.path() / "private.txt", data_dir_ / "attachments" / "1700000000000_link.txt");
  fs::create_directories(data_dir_ / "attachments" / "1700000000000_folder");
  for (const char* name : {"1700000000000_link.txt", "1700000000000_folder"}) {
    EXPECT_EQ(err("open_attachment", Json{{"filename", name}}.dump()), "Not a regular file") << name;
  }
  EXPECT_TRUE(opened_.empty());
}

// The copy of a large file is stopped the moment anything appears in the folder: a
// file under a stored name is then only ever a whole copy.
TEST_F(AttachmentsTest, ACopyKilledMidWayLeavesNoPartialFileUnderAStoredName) {
  const fs::path big = dir_.path() / "picked" / "big.bin";
  fs::create_directories(big.parent_path());
  { std::ofstream touch(big); }
  // resize_file extends the file without writing data, so the source is made quickly while its
  // copy takes long enough to be caught.
  constexpr std::uintmax_t kSize = 256u << 20;
  fs::resize_file(big, kSize);
  const fs::path folder = data_dir_ / "attachments";

  bool killed_mid_copy = false;
  // A copy may finish before the signal arrives, so up to five attempts are made until one is
  // really cut short.
  for (int attempt = 0; attempt < 5 && !killed_mid_copy; ++attempt) {
    // The folder has to start empty, since the first entry in it is the sign that the child has
    // begun.
    fs::remove_all(folder);
    fs::create_directories(folder);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      const Reply reply = invoke("attach_file", Json{{"sourcePath", big.string()}}.dump());
      _exit(reply.ok ? 0 : 1);
    }
    int status = 0;
    pid_t ended = 0;
    // Polls without a pause to catch the first entry. Once the folder holds something, waitpid is
    // not called again and ended stays 0; a child that ended earlier has been collected here and
    // must not be waited for twice.
    while (fs::is_empty(folder) && (ended = waitpid(child, &status, WNOHANG)) == 0) {
    }
    if (ended == 0) {
      kill(child, SIGKILL);
      ASSERT_EQ(waitpid(child, &status, 0), child);
    }
    // A child that finished just before the kill reports a normal exit, which leaves this false
    // and leads to another attempt.
    killed_mid_copy = WIFSIGNALED(status);

    for (const auto& entry : fs::directory_iterator(folder)) {
      const std::string name = entry.path().filename().string();
      if (name.starts_with(".")) continue;  // a temporary name, never on any list
      EXPECT_EQ(fs::file_size(entry.path()), kSize) << name << " is a partial copy";
    }
  }
  EXPECT_TRUE(killed_mid_copy) << "every copy ended before it could be stopped";
}

TEST(AttachmentNames, TheSourcesOwnNameIsItsLastComponent) {
  // A trailing slash or "/." is dropped before the last component is taken, while ".." gives no
  // name. Of the ill-formed bytes, the cut-off sequence E0 A4 counts as one error, but the encoded
  // surrogate ED A0 80 counts as three.
  const std::pair<const char*, const char*> cases[] = {
      {"/home/user/report.pdf", "report.pdf"},
      {"report.pdf", "report.pdf"},
      {"/home/user/dir/", "dir"},
      {"/home/user/dir/.", "dir"},
      {"/home/user/..", ""},
      {"..", ""},
      {"/", ""},
      {"", ""},
      {".", ""},
      {"/a/b\\c:d.txt", "b\\c:d.txt"},
      {"/a/회의 자료.txt", "회의 자료.txt"},
      // Bytes that are not UTF-8 become U+FFFD, one per ill-formed sequence.
      {"/a/x\xff\xfey", "x\xEF\xBF\xBD\xEF\xBF\xBDy"},
      {"/a/\xE0\xA4.txt", "\xEF\xBF\xBD.txt"},
      {"/a/\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
  };
  for (const auto& [path, name] : cases) EXPECT_EQ(source_file_name(path), name) << path;
  // A source without a name of its own still gets a stored name: the milliseconds and the
  // underscore.
  EXPECT_EQ(stored_attachment_name(1700000000123, "/x/.."), "1700000000123_");
}

TEST(AttachmentNames, PlainNames) {
  // Only the slash separates names on this system: a colon or a backslash is a letter.
  for (std::string_view name : {"1700000000123_a & b (1).txt", "...", ".hidden", "meeting 10:30.txt", "a\\b", "c:d"}) {
    EXPECT_TRUE(is_plain_file_name(name)) << name;
  }
  // "." and ".." are refused as whole names only; "..." and ".hidden" above are ordinary names.
  for (std::string_view name : {"", ".", "..", "a/b", "/", "a/"}) EXPECT_FALSE(is_plain_file_name(name)) << name;
  // The length 3 keeps the zero byte inside the view. A system call would stop reading there and
  // see the name "a".
  EXPECT_FALSE(is_plain_file_name(std::string_view("a\0b", 3)));
}

// The launcher passes every argument as it is, without a shell.
TEST(SpawnDetached, ArgumentsStayLiteralAndTheProcessIsReaped) {
  TempDir dir;
  // If a shell read this argument, its separators and substitutions would run further touch
  // commands and leave files such as "injected" or "subst".
  const std::string name = "a & touch injected; $(touch subst) `touch tick` \"q\" 'q' (x) %PATH% 파일";
  auto pid = spawn_detached("touch", {(dir.path() / name).string()});
  ASSERT_TRUE(pid.ok()) << pid.error();

  // The reaper thread waits for the process; a zombie would keep its /proc entry.
  const fs::path entry = "/proc/" + std::to_string(*pid);
  // Waits at most 1000 times 10 ms, about ten seconds, and stops as soon as the entry disappears.
  for (int i = 0; i < 1000 && fs::exists(entry); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_FALSE(fs::exists(entry));

  std::vector<std::string> made;
  for (const auto& file : fs::directory_iterator(dir.path())) made.push_back(file.path().filename().string());
  // One file carrying the entire text as its name shows that the argument was neither split nor
  // expanded.
  EXPECT_EQ(made, std::vector<std::string>{name});
}

TEST(SpawnDetached, AProgramThatCannotBeStartedAnswersTheSystemsError) {
  // The failed start is answered to the caller as an error, so no process id comes back.
  auto pid = spawn_detached("quelmora-no-such-program", {"x"});
  ASSERT_FALSE(pid.ok());
  EXPECT_EQ(pid.error(), "No such file or directory (os error 2)");
}

}  // namespace
}  // namespace quelmora::testing

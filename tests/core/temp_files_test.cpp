// The temporary files of interrupted writes: removed on a signal and by the next writer,
// their records ended by Commit and Abandon; and the checks of what may be read or written.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core/atomic_file.h"
#include "core/input_file.h"
#include "core/temp_files.h"
#include "file_snapshot.h"
#include "support/song_fixtures.h"

namespace zym::test {
namespace {

namespace fs = std::filesystem;

// Twenty writers are left open at once, so RemoveTemporaryFiles has to clear a whole list of
// records and not just the latest one. The targets must still hold their old bytes afterwards.
TEST(TemporaryFiles, RemovingThemLeavesTheTargetsAsTheyWere) {
  TempDir dir;
  std::vector<std::unique_ptr<AtomicFile>> files;
  for (int i = 0; i < 20; ++i) {
    const std::string target = dir.File("song" + std::to_string(i) + ".zym");
    WriteBytes(target, Bytes("old " + std::to_string(i)));
    files.push_back(std::make_unique<AtomicFile>());
    ASSERT_TRUE(files.back()->Open(target));
    ASSERT_TRUE(files.back()->Write(Bytes("new")));
  }
  EXPECT_EQ(TemporaryNames(dir.Path()).size(), 20u);
  // The lambda runs at once, while the temporaries still exist, and strips their names from the
  // snapshot. What is left is the state the folder must have after the removal, so a target that
  // was changed or deleted shows up too.
  const auto without_temps = [&] {
    auto s = Snapshot(dir.Path());
    std::erase_if(s, [](const auto& e) { return e.first.starts_with(kTemporaryPrefix); });
    return s;
  }();
  RemoveTemporaryFiles();
  EXPECT_TRUE(TemporaryNames(dir.Path()).empty());
  // With its temporary gone a file has nothing to put in the target's place, so Commit must report
  // failure rather than success.
  for (auto& file : files) EXPECT_FALSE(file->Commit());
  EXPECT_EQ(Snapshot(dir.Path()), without_temps);
}

// A record left behind would make a later signal delete whatever took the name.
TEST(TemporaryFiles, RecordsEndWithCommitAndAbandon) {
  const std::vector<std::pair<const char*, std::function<void(AtomicFile&)>>> endings = {
      {"Commit", [](AtomicFile& f) { ASSERT_TRUE(f.Commit()); }},
      {"Abandon", [](AtomicFile& f) { f.Abandon(); }},
      {"a failed write",
       [](AtomicFile& f) {
         const uint8_t byte = 1;
         // The offset is 2^63 - 1, the largest a signed 64-bit file offset can hold. One byte
         // there would end past that limit, so the write fails without needing a full disk.
         EXPECT_FALSE(f.WriteAt(~uint64_t{0} >> 1, {&byte, 1}));
       }},
  };
  for (const auto& [what, end] : endings) {
    SCOPED_TRACE(what);
    TempDir dir;
    AtomicFile file;
    ASSERT_TRUE(file.Open(dir.File("song.zym")));
    // The random name has to be read before the ending runs, because afterwards the temporary is
    // renamed or removed and its name can no longer be found in the folder.
    const std::vector<std::string> temps = TemporaryNames(dir.Path());
    ASSERT_EQ(temps.size(), 1u);
    end(file);
    // The ending has freed the name, and this file now takes it. If the record were still held,
    // RemoveTemporaryFiles would delete a file that is not ours.
    WriteBytes(dir.File(temps[0]), Bytes("someone else's"));
    RemoveTemporaryFiles();
    EXPECT_EQ(ReadBytes(dir.File(temps[0])), Bytes("someone else's"));
  }
}

// All 300 writes happen in one process. A record that outlived its Commit would pile up with each
// turn and in the end fill a table of limited size, which would show as an error text from that
// turn.
TEST(TemporaryFiles, ManyWritesInTurnNeverRunOutOfRecords) {
  TempDir dir;
  for (int i = 0; i < 300; ++i)
    ASSERT_EQ(WriteFileAtomically(dir.File("song.zym"), Bytes(std::to_string(i))), "") << i;
  EXPECT_TRUE(TemporaryNames(dir.Path()).empty());
}

// The child writes without end until a signal ends it; `before_install` runs first.
int WriteUntilSignalled(const std::string& target, int ready_fd,
                        const std::function<void()>& before_install) {
  // This must come before the install: the nohup case sets SIGHUP to ignored here, and the cleanup
  // has to find that setting and leave it alone.
  before_install();
  InstallTemporaryFileCleanup();
  alarm(20);  // a cleanup that never ends the child shows as SIGALRM
  AtomicFile file;
  if (!file.Open(target)) return 1;
  const std::vector<uint8_t> chunk(4096, 0x5a);
  // The byte goes out only after the temporary exists and holds data, so the parent's signal
  // cannot arrive before there is something to clean up.
  if (!file.Write(chunk) || write(ready_fd, "r", 1) != 1) return 2;
  // The offset wraps after 256 chunks of 4096 bytes, so the endless loop keeps the file at 1 MiB
  // at most instead of filling the disk.
  for (uint64_t i = 0;; ++i)
    if (!file.WriteAt((i % 256) * chunk.size(), chunk)) return 3;
}

// Each case forks a writer, waits for its ready byte, sends the signals and then checks two
// things: how the child ended and what it left in the folder.
TEST(TemporaryFiles, SignalMidWriteRemovesTheTemporaryAndEndsBySignal) {
  struct Case {
    const char* what;
    std::vector<int> signals;  // sent in turn
    int ends_by;
    std::function<void()> before_install;
  };
  const std::vector<Case> cases = {
      {"SIGTERM", {SIGTERM}, SIGTERM, [] {}},
      {"SIGINT", {SIGINT}, SIGINT, [] {}},
      {"SIGHUP", {SIGHUP}, SIGHUP, [] {}},
      {"SIGHUP ignored, as under nohup",
       {SIGHUP, SIGTERM},
       SIGTERM,
       [] { std::signal(SIGHUP, SIG_IGN); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::string target = dir.File("song.zym");
    WriteBytes(target, Bytes("the old song"));
    const auto before = Snapshot(dir.Path());
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t pid = fork();
    if (pid == 0) {
      close(ready[0]);
      // _exit ends the child without running destructors or exit handlers, which belong to the
      // copied test process and must run in the parent alone.
      _exit(WriteUntilSignalled(target, ready[1], c.before_install));
    }
    // The parent has to close its own copy of the write end. Otherwise a child that died early
    // would leave the read below waiting for good instead of returning 0.
    close(ready[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    close(ready[0]);
    for (const int sig : c.signals) {
      kill(pid, sig);
      if (sig != c.ends_by) {
        // An ignored signal gives no sign of its arrival, so the child gets 100 ms in which it
        // would die if the cleanup had taken SIGHUP over. waitpid with WNOHANG then returns 0
        // while it still runs.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        int early = 0;
        EXPECT_EQ(waitpid(pid, &early, WNOHANG), 0) << "the ignored signal ended the child";
      }
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A death by signal is expected as the negative number, so SIGTERM (15) gives -15. The child's
    // own failures return 1 to 3 and cannot be mistaken for it.
    EXPECT_EQ(ExitCode(status), -c.ends_by) << "a shell reports 128 + the signal";
    EXPECT_EQ(Snapshot(dir.Path()), before);
  }
}

// The files a.zym and b.zym hold the same byte and still differ, so contents do not count. Names
// with no file yet are compared by where they would be made, through links and "./" alike; two
// empty paths are not the same file.
TEST(SameFile, ComparesFilesNotSpellings) {
  TempDir dir;
  WriteBytes(dir.File("a.zym"), Bytes("a"));
  WriteBytes(dir.File("b.zym"), Bytes("a"));
  fs::create_symlink("a.zym", dir.File("link.zym"));
  fs::create_hard_link(dir.File("a.zym"), dir.File("hard.zym"));
  fs::create_symlink("new.zym", dir.File("dangling.zym"));
  fs::create_directory(dir.File("sub"));
  fs::create_directory_symlink("sub", dir.File("sublink"));
  const struct {
    std::string a, b;
    bool same;
  } cases[] = {
      {dir.File("a.zym"), dir.File("a.zym"), true},
      {dir.File("link.zym"), dir.File("a.zym"), true},
      {dir.File("hard.zym"), dir.File("a.zym"), true},
      {dir.File("sub/../a.zym"), dir.File("a.zym"), true},
      {dir.File("a.zym"), dir.File("b.zym"), false},
      {dir.File("a.zym"), dir.File("new.zym"), false},
      {dir.File("new.zym"), dir.File("./new.zym"), true},
      {dir.File("dangling.zym"), dir.File("new.zym"), true},
      {dir.File("sublink/new.zym"), dir.File("sub/new.zym"), true},
      {dir.File("new.zym"), dir.File("other.zym"), false},
      {"", "", false},
  };
  for (const auto& c : cases) EXPECT_EQ(SameFile(c.a, c.b), c.same) << c.a << " / " << c.b;
}

// Links are judged by what they lead to: a link to a folder is a folder, and a dangling one does
// not exist. A path that goes through a regular file, as song.zym/inner does, also counts as
// missing.
TEST(CheckRegularFile, SaysWhyAPathIsNotAFileToRead) {
  TempDir dir;
  WriteBytes(dir.File("song.zym"), Bytes("a"));
  fs::create_symlink("song.zym", dir.File("link.zym"));
  fs::create_directory(dir.File("folder"));
  fs::create_symlink("folder", dir.File("folderlink"));
  // A plain open of a FIFO for reading waits until a writer comes, so the check has to tell its
  // kind without blocking on it.
  mkfifo(dir.File("fifo").c_str(), 0644);
  fs::create_symlink("missing.zym", dir.File("dangling.zym"));
  const std::pair<std::string, std::string> cases[] = {
      {dir.File("song.zym"), ""},
      {dir.File("link.zym"), ""},
      {dir.File("folder"), "is a folder"},
      {dir.File("folderlink"), "is a folder"},
      {dir.File("fifo"), "is not a regular file"},
      {"/dev/null", "is not a regular file"},
      {dir.File("missing.zym"), "does not exist"},
      {dir.File("dangling.zym"), "does not exist"},
      {dir.File("song.zym/inner"), "does not exist"},
      {"", "does not exist"},
  };
  for (const auto& [path, reason] : cases) EXPECT_EQ(CheckRegularFile(path), reason) << path;
}

}  // namespace
}  // namespace zym::test

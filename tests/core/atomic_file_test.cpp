#include "core/atomic_file.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core/input_file.h"
#include "core/temp_files.h"
#include "support/song_fixtures.h"

namespace zym {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

constexpr uid_t kNobody = 65534;

std::vector<uint8_t> Bytes(const std::string& text) {
  return {text.begin(), text.end()};
}

// Everything under `root` that a writer could damage or leave behind: each entry's kind, mode
// and bytes (or link text), by path.
std::map<std::string, std::string> Snapshot(const fs::path& root) {
  std::map<std::string, std::string> out;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::end(it);
       it.increment(ec)) {
    const std::string path = it->path().string();
    struct stat st {};
    lstat(path.c_str(), &st);
    std::string entry = std::to_string(st.st_mode) + " " + std::to_string(st.st_uid) + " ";
    if (S_ISLNK(st.st_mode)) {
      entry += fs::read_symlink(it->path(), ec).string();
    } else if (S_ISREG(st.st_mode)) {
      const std::vector<uint8_t> bytes = ReadBytes(path);
      entry.append(bytes.begin(), bytes.end());
    }
    out[fs::relative(it->path(), root).string()] = entry;
  }
  return out;
}

std::vector<std::string> TemporaryNames(const fs::path& folder) {
  std::vector<std::string> out;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(folder, ec)) {
    const std::string name = e.path().filename().string();
    if (name.starts_with(kTemporaryPrefix)) out.push_back(name);
  }
  return out;
}

// Runs `body` in a child process and returns its wait status; `body`'s result is the exit code.
int InChild(const std::function<int()>& body) {
  const pid_t pid = fork();
  if (pid == 0) _exit(body());
  int status = 0;
  waitpid(pid, &status, 0);
  return status;
}

// As InChild, as the unprivileged user `kNobody`.
int AsNobody(const std::function<int()>& body) {
  return InChild([&] {
    if (setgroups(0, nullptr) != 0 || setresgid(kNobody, kNobody, kNobody) != 0 ||
        setresuid(kNobody, kNobody, kNobody) != 0)
      return 99;
    return body();
  });
}

// 0 when the write and Commit succeed, else 10 + the refusal (or 2 when a later step failed).
int TryToSave(const std::string& target, const std::string& text) {
  AtomicFile file;
  if (!file.Open(target)) return 10 + static_cast<int>(file.Refusal());
  if (!file.Write(Bytes(text)) || !file.Commit()) return 2;
  return 0;
}

int ExitCode(int status) {
  return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

TEST(AtomicFile, NamesAtTheNameLimitSave) {
  TempDir dir;
  const std::string target = dir.File(std::string(251, 'n') + ".zym");
  ASSERT_EQ(fs::path(target).filename().string().size(), 255u);
  for (const char* text : {"first", "second, over the first"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(WriteFileAtomically(target, Bytes(text)), "");
    EXPECT_EQ(ReadBytes(target), Bytes(text));
    EXPECT_TRUE(TemporaryNames(dir.Path()).empty());
  }
}

TEST(AtomicFile, NameOverTheLimitIsRefusedBeforeAnythingIsWritten) {
  TempDir dir;
  AtomicFile file;
  EXPECT_FALSE(file.Open(dir.File(std::string(256, 'n'))));
  EXPECT_FALSE(file.Error().empty());
  EXPECT_TRUE(Snapshot(dir.Path()).empty());
}

struct RefusalCase {
  const char* what;
  // Makes the target in `dir` beside the input "song.zym"; returns the target's path.
  std::function<std::string(const TempDir& dir)> make_target;
  WriteRefusal refusal;
};

TEST(AtomicFile, RefusedTargetsLeaveEverythingAsItWas) {
  const std::vector<RefusalCase> cases = {
      {"a folder",
       [](const TempDir& d) {
         fs::create_directory(d.File("folder"));
         return d.File("folder");
       },
       WriteRefusal::kNotRegular},
      {"a FIFO (never opened, so nothing blocks)",
       [](const TempDir& d) {
         mkfifo(d.File("fifo").c_str(), 0644);
         return d.File("fifo");
       },
       WriteRefusal::kNotRegular},
      {"a link to a FIFO",
       [](const TempDir& d) {
         mkfifo(d.File("fifo").c_str(), 0644);
         fs::create_symlink("fifo", d.File("link"));
         return d.File("link");
       },
       WriteRefusal::kNotRegular},
      {"a link to a device",
       [](const TempDir& d) {
         fs::create_symlink("/dev/null", d.File("link"));
         return d.File("link");
       },
       WriteRefusal::kNotRegular},
      {"a name ending in a slash", [](const TempDir& d) { return d.File("new") + "/"; },
       WriteRefusal::kNotRegular},
      {"the input itself", [](const TempDir& d) { return d.File("song.zym"); },
       WriteRefusal::kSameAsInput},
      {"a link to the input",
       [](const TempDir& d) {
         fs::create_symlink("song.zym", d.File("link.zym"));
         return d.File("link.zym");
       },
       WriteRefusal::kSameAsInput},
      {"a hard link of the input",
       [](const TempDir& d) {
         fs::create_hard_link(d.File("song.zym"), d.File("hard.zym"));
         return d.File("hard.zym");
       },
       WriteRefusal::kSameAsInput},
      {"the input spelt another way",
       [](const TempDir& d) {
         fs::create_directory(d.File("sub"));
         return d.File("sub/.././song.zym");
       },
       WriteRefusal::kSameAsInput},
      {"a folder that does not exist", [](const TempDir& d) { return d.File("missing/out.zym"); },
       WriteRefusal::kFolderNotWritable},
      {"a file as a folder", [](const TempDir& d) { return d.File("song.zym/out.zym"); },
       WriteRefusal::kFolderNotWritable},
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::string input = dir.File("song.zym");
    WriteBytes(input, Bytes("the old song"));
    const std::string target = c.make_target(dir);
    const auto before = Snapshot(dir.Path());
    AtomicFile file;
    EXPECT_FALSE(file.Open(target, input));
    EXPECT_EQ(file.Refusal(), c.refusal);
    EXPECT_FALSE(file.Error().empty());
    EXPECT_FALSE(file.Write(Bytes("new")));
    EXPECT_FALSE(file.Commit());
    EXPECT_EQ(Snapshot(dir.Path()), before);
  }
}

TEST(AtomicFile, AnOpenThatSucceedsAfterARefusalHasNoRefusal) {
  TempDir dir;
  AtomicFile file;
  ASSERT_FALSE(file.Open(dir.Path().string()));
  EXPECT_EQ(file.Refusal(), WriteRefusal::kNotRegular);
  ASSERT_TRUE(file.Open(dir.File("out.zym"), dir.File("song.zym")));
  EXPECT_EQ(file.Refusal(), WriteRefusal::kNone);
}

struct OwnerCase {
  const char* what;
  bool file_exists;
  uid_t file_owner;
  mode_t file_mode;
  uid_t folder_owner;
  mode_t folder_mode;
  int expected;  // TryToSave's result
};

// The user here is unprivileged: a rename would replace any file in a folder it may write, so
// these check that the writer asks the file first.
TEST(AtomicFile, PermissionsOfTheTargetAndItsFolderAreHonoured) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to make files of another owner";
  constexpr int kSaved = 0;
  constexpr int kNotWritable = 10 + static_cast<int>(WriteRefusal::kNotWritable);
  constexpr int kFolderNotWritable = 10 + static_cast<int>(WriteRefusal::kFolderNotWritable);
  const std::vector<OwnerCase> cases = {
      {"another owner's read-only file, folder writable", true, 0, 0444, 0, 0777, kNotWritable},
      {"another owner's file only they may write, folder writable", true, 0, 0644, 0, 0777,
       kNotWritable},
      {"the user's own read-only file", true, kNobody, 0444, kNobody, 0755, kNotWritable},
      {"the user's file in a folder it may not write", true, kNobody, 0644, 0, 0755,
       kFolderNotWritable},
      {"a new file in a folder it may not write", false, 0, 0, 0, 0755, kFolderNotWritable},
      {"another owner's file anyone may write", true, 0, 0666, 0, 0777, kSaved},
      {"the user's own file", true, kNobody, 0640, kNobody, 0700, kSaved},
  };
  for (const OwnerCase& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    chmod(dir.Path().c_str(), 0711);
    const fs::path box = dir.Path() / "box";
    fs::create_directory(box);
    const std::string target = (box / "song.zym").string();
    if (c.file_exists) {
      WriteBytes(target, Bytes("the old song"));
      ASSERT_EQ(chown(target.c_str(), c.file_owner, c.file_owner), 0);
      ASSERT_EQ(chmod(target.c_str(), c.file_mode), 0);
    }
    ASSERT_EQ(chown(box.c_str(), c.folder_owner, c.folder_owner), 0);
    ASSERT_EQ(chmod(box.c_str(), c.folder_mode), 0);
    const auto before = Snapshot(box);
    EXPECT_EQ(ExitCode(AsNobody([&] { return TryToSave(target, "new bytes"); })), c.expected);
    if (c.expected == kSaved) {
      EXPECT_EQ(ReadBytes(target), Bytes("new bytes"));
      struct stat st {};
      stat(target.c_str(), &st);
      EXPECT_EQ(st.st_mode & 07777, c.file_mode);
    } else {
      EXPECT_EQ(Snapshot(box), before);
    }
    EXPECT_TRUE(TemporaryNames(box).empty());
  }
}

TEST(AtomicFile, FileSizeLimitMidWriteKeepsTheOldFile) {
  const std::vector<std::pair<const char*, size_t>> chunks = {{"one large write", 65536},
                                                              {"many small writes", 100}};
  for (const auto& [what, chunk] : chunks) {
    SCOPED_TRACE(what);
    TempDir dir;
    const std::string target = dir.File("song.zym");
    WriteBytes(target, Bytes("the old song"));
    const auto before = Snapshot(dir.Path());
    const int status = InChild([&, chunk = chunk] {
      std::signal(SIGXFSZ, SIG_IGN);
      const rlimit limit{4096, 4096};
      setrlimit(RLIMIT_FSIZE, &limit);
      AtomicFile file;
      if (!file.Open(target)) return 1;
      const std::vector<uint8_t> bytes(chunk, 0x5a);
      for (size_t written = 0; written < 65536; written += chunk)
        if (!file.Write(bytes)) return file.Error().empty() || file.Commit() ? 3 : 0;
      return 2;  // the limit never struck
    });
    EXPECT_EQ(ExitCode(status), 0);
    EXPECT_EQ(Snapshot(dir.Path()), before);
  }
}

TEST(AtomicFile, TemporaryFileIsShortHiddenAndInTheResolvedFolder) {
  TempDir dir;
  fs::create_directory(dir.File("real"));
  fs::create_directory(dir.File("links"));
  const std::string real = dir.File("real/song.zym");
  WriteBytes(real, Bytes("old"));
  chmod(real.c_str(), 0604);
  fs::create_symlink("../real/song.zym", dir.File("links/song.zym"));
  AtomicFile file;
  ASSERT_TRUE(file.Open(dir.File("links/song.zym")));
  ASSERT_TRUE(file.Write(Bytes("new")));
  EXPECT_TRUE(TemporaryNames(dir.File("links")).empty());
  const std::vector<std::string> temps = TemporaryNames(dir.File("real"));
  ASSERT_EQ(temps.size(), 1u);
  EXPECT_LE(temps[0].size(), 40u);
  EXPECT_NE(temps[0].find("-" + std::to_string(getpid()) + "-"), std::string::npos) << temps[0];
  ASSERT_TRUE(file.Commit());
  EXPECT_TRUE(fs::is_symlink(dir.File("links/song.zym")));
  EXPECT_EQ(ReadBytes(real), Bytes("new"));
  struct stat st {};
  stat(real.c_str(), &st);
  EXPECT_EQ(st.st_mode & 07777, 0604u);
  EXPECT_TRUE(TemporaryNames(dir.File("real")).empty());
}

TEST(AtomicFile, NewFileTakesTheUmask) {
  TempDir dir;
  const mode_t old_mask = umask(027);
  const std::string error = WriteFileAtomically(dir.File("new.zym"), Bytes("x"));
  umask(old_mask);
  EXPECT_EQ(error, "");
  struct stat st {};
  stat(dir.File("new.zym").c_str(), &st);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST(AtomicFile, RootReplacingAUsersFileLeavesItTheirs) {
  if (geteuid() != 0) GTEST_SKIP() << "only root may give a file away";
  TempDir dir;
  const std::string target = dir.File("song.zym");
  WriteBytes(target, Bytes("old"));
  ASSERT_EQ(chown(target.c_str(), kNobody, kNobody), 0);
  EXPECT_EQ(WriteFileAtomically(target, Bytes("new")), "");
  struct stat st {};
  stat(target.c_str(), &st);
  EXPECT_EQ(st.st_uid, kNobody);
  EXPECT_EQ(st.st_gid, kNobody);
}

TEST(AtomicFile, EndingWithoutCommitKeepsTheOldFile) {
  const std::vector<std::pair<const char*, std::function<void(AtomicFile&)>>> endings = {
      {"Abandon", [](AtomicFile& f) { f.Abandon(); }},
      {"another Open", [](AtomicFile& f) { ASSERT_FALSE(f.Open("")); }},
      {"the destructor", [](AtomicFile&) {}},
  };
  for (const auto& [what, end] : endings) {
    SCOPED_TRACE(what);
    TempDir dir;
    const std::string target = dir.File("song.zym");
    WriteBytes(target, Bytes("the old song"));
    const auto before = Snapshot(dir.Path());
    {
      AtomicFile file;
      ASSERT_TRUE(file.Open(target));
      ASSERT_TRUE(file.Write(Bytes("half a new so")));
      end(file);
    }
    EXPECT_EQ(Snapshot(dir.Path()), before);
  }
}

TEST(AtomicFile, ARewriteInPlaceMayCutTheFileShorter) {
  // A tagger lays the pages out anew, shorter than the encoder wrote them.
  TempDir dir;
  const std::string target = dir.File("theme.opus");
  AtomicFile file;
  ASSERT_TRUE(file.Open(target));
  ASSERT_TRUE(file.Write(Bytes("encoded and padded")));
  ASSERT_TRUE(file.WriteAt(0, Bytes("tagged")));
  ASSERT_TRUE(file.Truncate(6));
  EXPECT_EQ(file.Size(), 6u);
  ASSERT_TRUE(file.Commit());
  EXPECT_EQ(ReadBytes(target), Bytes("tagged"));
}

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
  const auto without_temps = [&] {
    auto s = Snapshot(dir.Path());
    std::erase_if(s, [](const auto& e) { return e.first.starts_with(kTemporaryPrefix); });
    return s;
  }();
  RemoveTemporaryFiles();
  EXPECT_TRUE(TemporaryNames(dir.Path()).empty());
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
         EXPECT_FALSE(f.WriteAt(~uint64_t{0} >> 1, {&byte, 1}));
       }},
  };
  for (const auto& [what, end] : endings) {
    SCOPED_TRACE(what);
    TempDir dir;
    AtomicFile file;
    ASSERT_TRUE(file.Open(dir.File("song.zym")));
    const std::vector<std::string> temps = TemporaryNames(dir.Path());
    ASSERT_EQ(temps.size(), 1u);
    end(file);
    WriteBytes(dir.File(temps[0]), Bytes("someone else's"));
    RemoveTemporaryFiles();
    EXPECT_EQ(ReadBytes(dir.File(temps[0])), Bytes("someone else's"));
  }
}

TEST(TemporaryFiles, ManyWritesInTurnNeverRunOutOfRecords) {
  TempDir dir;
  for (int i = 0; i < 300; ++i)
    ASSERT_EQ(WriteFileAtomically(dir.File("song.zym"), Bytes(std::to_string(i))), "") << i;
  EXPECT_TRUE(TemporaryNames(dir.Path()).empty());
}

// The child writes without end until a signal ends it; `before_install` runs first.
int WriteUntilSignalled(const std::string& target, int ready_fd,
                        const std::function<void()>& before_install) {
  before_install();
  InstallTemporaryFileCleanup();
  alarm(20);  // a cleanup that never ends the child shows as SIGALRM
  AtomicFile file;
  if (!file.Open(target)) return 1;
  const std::vector<uint8_t> chunk(4096, 0x5a);
  if (!file.Write(chunk) || write(ready_fd, "r", 1) != 1) return 2;
  for (uint64_t i = 0;; ++i)
    if (!file.WriteAt((i % 256) * chunk.size(), chunk)) return 3;
}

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
      _exit(WriteUntilSignalled(target, ready[1], c.before_install));
    }
    close(ready[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    close(ready[0]);
    for (const int sig : c.signals) {
      kill(pid, sig);
      if (sig != c.ends_by) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        int early = 0;
        EXPECT_EQ(waitpid(pid, &early, WNOHANG), 0) << "the ignored signal ended the child";
      }
    }
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_EQ(ExitCode(status), -c.ends_by) << "a shell reports 128 + the signal";
    EXPECT_EQ(Snapshot(dir.Path()), before);
  }
}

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

TEST(CheckRegularFile, SaysWhyAPathIsNotAFileToRead) {
  TempDir dir;
  WriteBytes(dir.File("song.zym"), Bytes("a"));
  fs::create_symlink("song.zym", dir.File("link.zym"));
  fs::create_directory(dir.File("folder"));
  fs::create_symlink("folder", dir.File("folderlink"));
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
}  // namespace zym

// The one file writer: names at the limit, refused targets, permissions and owners, a file
// size limit mid-write, the temporary's name and place, and writes that never commit.
#include "core/atomic_file.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/temp_files.h"
#include "file_snapshot.h"
#include "support/song_fixtures.h"

namespace zym::test {
namespace {

namespace fs = std::filesystem;

// Serves as both the user and the group id. Root passes over permission bits, so the permission
// cases prove something only when the writer runs under an id like this one.
constexpr uid_t kNobody = 65534;

// Runs `body` in a child process and returns its wait status; `body`'s result is the exit code.
int InChild(const std::function<int()>& body) {
  // Ids, resource limits and signal dispositions that `body` changes belong to the child alone, so
  // the test process needs no restoring.
  const pid_t pid = fork();
  // `_exit` skips the destructors of objects still alive in the caller, such as the child's copy
  // of a test's `TempDir`, and the exit handlers. Locals of `body` are already destroyed when it
  // returns.
  if (pid == 0) _exit(body());
  int status = 0;
  waitpid(pid, &status, 0);
  return status;
}

// As InChild, as the unprivileged user `kNobody`.
int AsNobody(const std::function<int()>& body) {
  return InChild([&] {
    // Groups go first: once the user id is dropped, the process no longer has the right to change
    // them. Real, effective and saved ids are all set, so nothing of root is left to switch back
    // to. Exit code 99 reports a failed drop, and `body` never runs with root's rights.
    if (setgroups(0, nullptr) != 0 || setresgid(kNobody, kNobody, kNobody) != 0 ||
        setresuid(kNobody, kNobody, kNobody) != 0)
      return 99;
    return body();
  });
}

// 0 when the write and Commit succeed, else 10 + the refusal (or 2 when a later step failed).
int TryToSave(const std::string& target, const std::string& text) {
  AtomicFile file;
  // The offset keeps refusals apart from the plain codes 0 and 2, so the parent can tell from the
  // exit code alone which refusal the child met.
  if (!file.Open(target)) return 10 + static_cast<int>(file.Refusal());
  if (!file.Write(Bytes(text)) || !file.Commit()) return 2;
  return 0;
}

TEST(AtomicFile, NamesAtTheNameLimitSave) {
  TempDir dir;
  // 251 letters and 4 for ".zym" make 255 bytes, the longest name common file systems take. A
  // temporary named by adding a suffix to the target's name could not be created here.
  const std::string target = dir.File(std::string(251, 'n') + ".zym");
  ASSERT_EQ(fs::path(target).filename().string().size(), 255u);
  // The first round creates the file, the second replaces an existing one; both must work at the
  // limit.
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

// One refused target. `make_target` runs once the input exists and before the snapshot, so the
// links, folders and FIFOs it makes count as part of the state that must survive.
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
         // The link text is relative, so it resolves against the folder holding the link, not the
         // working directory.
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
         // A hard link has its own path with no link to resolve, so comparing paths would miss it;
         // only the identity of the file shows that it is the input.
         fs::create_hard_link(d.File("song.zym"), d.File("hard.zym"));
         return d.File("hard.zym");
       },
       WriteRefusal::kSameAsInput},
      {"the input spelt another way",
       [](const TempDir& d) {
         // "sub" has to exist, or the path through "sub/.." would not resolve to the input at all.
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
    // A fresh folder for each case lets several of them reuse names such as "fifo" and "link".
    TempDir dir;
    const std::string input = dir.File("song.zym");
    WriteBytes(input, Bytes("the old song"));
    const std::string target = c.make_target(dir);
    const auto before = Snapshot(dir.Path());
    AtomicFile file;
    EXPECT_FALSE(file.Open(target, input));
    EXPECT_EQ(file.Refusal(), c.refusal);
    EXPECT_FALSE(file.Error().empty());
    // A caller that overlooks the failed Open must still get false from each later step, with
    // nothing reaching the disk.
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
  // The same object is used again, so the earlier refusal has to be cleared. "song.zym" was never
  // made here: an input that does not exist is no reason to refuse.
  ASSERT_TRUE(file.Open(dir.File("out.zym"), dir.File("song.zym")));
  EXPECT_EQ(file.Refusal(), WriteRefusal::kNone);
}

// One mix of owners and modes. Each owner id is used as the group id too, and `file_owner` and
// `file_mode` count only when `file_exists` is set. For a saved case `file_mode` is also the mode
// expected afterwards.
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
    // 0711 lets the unprivileged user pass through to "box" without listing or writing this
    // folder, so the modes of "box" and of the file decide the result.
    chmod(dir.Path().c_str(), 0711);
    const fs::path box = dir.Path() / "box";
    fs::create_directory(box);
    const std::string target = (box / "song.zym").string();
    if (c.file_exists) {
      WriteBytes(target, Bytes("the old song"));
      ASSERT_EQ(chown(target.c_str(), c.file_owner, c.file_owner), 0);
      // chmod is not subject to the umask, so a mode such as 0666 is set exactly.
      ASSERT_EQ(chmod(target.c_str(), c.file_mode), 0);
    }
    ASSERT_EQ(chown(box.c_str(), c.folder_owner, c.folder_owner), 0);
    ASSERT_EQ(chmod(box.c_str(), c.folder_mode), 0);
    const auto before = Snapshot(box);
    // Only the child gives up root; the parent can still read "box" afterwards whatever its mode.
    EXPECT_EQ(ExitCode(AsNobody([&] { return TryToSave(target, "new bytes"); })), c.expected);
    if (c.expected == kSaved) {
      EXPECT_EQ(ReadBytes(target), Bytes("new bytes"));
      struct stat st {};
      stat(target.c_str(), &st);
      // The mask drops the file type bits and keeps the permission, set-id and sticky bits, so the
      // replacement must carry the old file's mode exactly.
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
    // `chunk = chunk` makes a variable of the lambda's own, as not every C++ version lets a lambda
    // capture a structured binding directly.
    const int status = InChild([&, chunk = chunk] {
      // By default SIGXFSZ ends the process. Ignored, it lets the write that crosses the limit
      // fail with an error the writer can report.
      std::signal(SIGXFSZ, SIG_IGN);
      const rlimit limit{4096, 4096};
      setrlimit(RLIMIT_FSIZE, &limit);
      AtomicFile file;
      if (!file.Open(target)) return 1;
      const std::vector<uint8_t> bytes(chunk, 0x5a);
      // With chunks of 100, 40 writes make 4000 bytes and the 41st would pass 4096. At the first
      // failed Write, 0 means that an error text is set and Commit refuses as well; 3 means that
      // one of these did not hold.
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
  // An unusual mode, unlikely to come from a umask, shows that the mode was carried over from the
  // old file.
  chmod(real.c_str(), 0604);
  fs::create_symlink("../real/song.zym", dir.File("links/song.zym"));
  AtomicFile file;
  ASSERT_TRUE(file.Open(dir.File("links/song.zym")));
  ASSERT_TRUE(file.Write(Bytes("new")));
  EXPECT_TRUE(TemporaryNames(dir.File("links")).empty());
  // The temporary must sit beside the real file: a rename replaces a file in one step only within
  // one file system, and the link's folder could be on another.
  const std::vector<std::string> temps = TemporaryNames(dir.File("real"));
  ASSERT_EQ(temps.size(), 1u);
  EXPECT_LE(temps[0].size(), 40u);
  // The process id in the name keeps two processes saving in the same folder from choosing the
  // same temporary.
  EXPECT_NE(temps[0].find("-" + std::to_string(getpid()) + "-"), std::string::npos) << temps[0];
  ASSERT_TRUE(file.Commit());
  // Renaming onto the link's own path would have put a regular file in the link's place and left
  // the real song old.
  EXPECT_TRUE(fs::is_symlink(dir.File("links/song.zym")));
  EXPECT_EQ(ReadBytes(real), Bytes("new"));
  struct stat st {};
  stat(real.c_str(), &st);
  EXPECT_EQ(st.st_mode & 07777, 0604u);
  EXPECT_TRUE(TemporaryNames(dir.File("real")).empty());
}

TEST(AtomicFile, NewFileTakesTheUmask) {
  TempDir dir;
  // The umask belongs to the whole process, so it is put back before any check. A new file asks
  // for 0666, and 0666 without the bits of 027 is 0640.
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
  // A file created by root belongs to root, so the replacement has to be handed to the old owner
  // and group.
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
      // The inner block destroys `file` before the snapshot is compared; for the last case, whose
      // function does nothing, that is the ending under test.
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
  // WriteAt replaces the first 6 of 18 bytes, giving "taggedd and padded"; Truncate(6) then leaves
  // "tagged". Without the cut, the tail of the longer first version would be committed too.
  ASSERT_TRUE(file.WriteAt(0, Bytes("tagged")));
  ASSERT_TRUE(file.Truncate(6));
  EXPECT_EQ(file.Size(), 6u);
  ASSERT_TRUE(file.Commit());
  EXPECT_EQ(ReadBytes(target), Bytes("tagged"));
}

}  // namespace
}  // namespace zym::test

// What killed writers leave, links to files not there yet, and files replaced as one set.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/atomic_file.h"
#include "core/temp_files.h"
#include "support/song_fixtures.h"

namespace zym {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;

std::vector<uint8_t> Bytes(const std::string& text) {
  return {text.begin(), text.end()};
}

// The names come in the directory's own order, which is unspecified. A caller that expects two of
// them must tell them apart by the process id in the name, not by position.
std::vector<std::string> Temporaries(const fs::path& folder) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(folder))
    if (e.path().filename().string().starts_with(kTemporaryPrefix))
      out.push_back(e.path().filename().string());
  return out;
}

// A child that opens a temporary file beside `target`, says so on `ready` and then waits to
// be killed; its pid.
pid_t WriterThatWaits(const std::string& target) {
  int ready[2];
  if (pipe(ready) != 0) return -1;
  const pid_t pid = fork();
  if (pid == 0) {
    close(ready[0]);
    AtomicFile file;
    // When a step fails, the child exits without sending its byte. That closes the last write end,
    // the parent's read returns 0, and the caller gets -1 instead of a pid.
    if (!file.Open(target) || !file.Write(Bytes("half")) || write(ready[1], "r", 1) != 1) _exit(1);
    pause();
    _exit(0);
  }
  close(ready[1]);
  char byte = 0;
  const bool ok = read(ready[0], &byte, 1) == 1;
  close(ready[0]);
  return ok ? pid : -1;
}

// SIGKILL cannot be caught, so the child gets no chance to remove its temporary. The waitpid
// matters as much: until it is reaped, a killed child stays a zombie whose process id still counts
// as in use.
void Reap(pid_t pid) {
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
}

// Two children hold temporaries in the same folder and only one is killed. The next write there
// must remove the dead one's file and keep the other's, although both are equally young.
TEST(TemporarySweep, AKilledWritersTemporaryGoesWithTheNextWriteThereALiveOnesStays) {
  TempDir dir;
  const std::string target = dir.File("song.wav");
  WriteBytes(target, Bytes("old"));
  const pid_t dead = WriterThatWaits(target);
  const pid_t live = WriterThatWaits(dir.File("other.wav"));
  ASSERT_GT(dead, 0);
  ASSERT_GT(live, 0);
  const std::vector<std::string> both = Temporaries(dir.Path());
  ASSERT_EQ(both.size(), 2u);
  // The name tells its writer: our own tag has this process's id, the children's theirs.
  for (const std::string& name : both)
    EXPECT_TRUE(name.find("-" + std::to_string(dead) + "-") != std::string::npos ||
                name.find("-" + std::to_string(live) + "-") != std::string::npos)
        << name;
  Reap(dead);

  // This write aims at the dead child's target, but the sweep covers the folder: the live child's
  // file for other.wav is looked at too and kept.
  ASSERT_EQ(WriteFileAtomically(target, Bytes("new")), "");
  EXPECT_EQ(ReadBytes(target), Bytes("new"));
  const std::vector<std::string> left = Temporaries(dir.Path());
  ASSERT_EQ(left.size(), 1u);
  EXPECT_NE(left[0].find("-" + std::to_string(live) + "-"), std::string::npos) << left[0];
  Reap(live);
}

// The cases are built by cutting up a real name, which reads as ".zym-", four characters of boot,
// "-", process id, "-", start time, "-" and six random characters. A change to that layout must be
// followed by the offsets below.
TEST(TemporarySweep, TellsADeadWritersNameFromALiveOnes) {
  TempDir dir;
  AtomicFile mine;
  ASSERT_TRUE(mine.Open(dir.File("song.zym")));
  const std::string own = Temporaries(dir.Path()).at(0);
  // Our own name with another process id or another start time: a writer that is gone.
  const std::string boot = own.substr(5, 4);
  const std::string random = own.substr(own.size() - 6);
  const std::string pid = std::to_string(getpid());
  // Skips the prefix (5), the boot part (4), a dash, the process id and another dash. With process
  // id 1234 the start time begins at 5 + 4 + 1 + 4 + 1 = 15.
  const size_t start_at = 5 + 4 + 1 + pid.size() + 1;
  // The 7 taken off the end are the six random characters and the dash before them.
  const std::string start = own.substr(start_at, own.size() - 7 - start_at);
  // A child that has exited and been reaped supplies a process id that was real a moment ago and
  // now belongs to no process.
  pid_t gone = fork();
  if (gone == 0) _exit(0);
  int status = 0;
  waitpid(gone, &status, 0);
  const int64_t now = static_cast<int64_t>(std::time(nullptr));
  // Two days is past the one-day limit for writers that cannot be looked up here. Our own name at
  // this age must still count as alive, since a running process outweighs the age.
  const int64_t two_days_ago = now - 2 * 24 * 3600;
  struct Case {
    std::string name;
    int64_t modified;
    bool dead;
  };
  const std::vector<Case> cases = {
      {own, now, false},
      {own, two_days_ago, false},
      {".zym-" + boot + "-" + pid + "-" + start + "9-" + random, now, true},
      {".zym-" + boot + "-" + std::to_string(gone) + "-" + start + "-" + random, now, true},
      // Another boot or another machine's writer on a shared folder: only after a day.
      {".zym-zzzz-" + pid + "-" + start + "-" + random, now, false},
      {".zym-zzzz-" + pid + "-" + start + "-" + random, two_days_ago, true},
      // The older form without a tag, the same.
      {".zym-AbC_9-", now, false},
      {".zym-AbC_9-", two_days_ago, true},
      {"song.zym", two_days_ago, false},
      {".zymbala.ini", two_days_ago, false},
  };
  // The current time is passed in, so the ages are exact and the cases do not depend on how long
  // the test takes.
  for (const Case& c : cases)
    EXPECT_EQ(LeftByDeadWriter(c.name.c_str(), c.modified, now), c.dead) << c.name;
}

TEST(TemporarySweep, OnlyTemporaryRegularFilesAreSwept) {
  TempDir dir;
  const std::string old_form = dir.File(".zym-AbC_9-");
  fs::create_directory(old_form);  // a folder of that name is not ours to remove
  const std::string link = dir.File(".zym-AbCdef");
  fs::create_symlink("song.zym", link);
  WriteBytes(dir.File(".zym-Xyz123"), Bytes("left by an older version"));
  // UTIME_OMIT leaves the access time alone; the modification time goes back three days, past the
  // one-day limit for names without a tag.
  const timespec times[2] = {{0, UTIME_OMIT}, {std::time(nullptr) - 3 * 24 * 3600, 0}};
  // Without AT_SYMLINK_NOFOLLOW the call for the link would go to song.zym, which does not exist
  // yet, and the link itself would stay young. It has to be old so that its kind, not its age, is
  // what keeps it.
  utimensat(AT_FDCWD, dir.File(".zym-Xyz123").c_str(), times, AT_SYMLINK_NOFOLLOW);
  utimensat(AT_FDCWD, link.c_str(), times, AT_SYMLINK_NOFOLLOW);
  ASSERT_EQ(WriteFileAtomically(dir.File("song.zym"), Bytes("new")), "");
  EXPECT_TRUE(fs::is_directory(old_form));
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_FALSE(fs::exists(dir.File(".zym-Xyz123")));
}

TEST(AtomicFileLinks, ALinkToAFileNotThereYetStaysALink) {
  TempDir dir;
  fs::create_directory(dir.File("real"));
  struct Case {
    const char* link;
    const char* to;
    const char* file;  // where the bytes must land
  };
  const std::vector<Case> cases = {
      {"dangling.zym", "new.zym", "new.zym"},
      {"into.zym", "real/new.zym", "real/new.zym"},
      {"absolute.zym", "", "real/absolute.zym"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.link);
    // An empty `to` stands for an absolute link, whose text is known only once the temporary
    // folder exists.
    const std::string to = *c.to ? c.to : dir.File(c.file);
    fs::create_symlink(to, dir.File(c.link));
    ASSERT_EQ(WriteFileAtomically(dir.File(c.link), Bytes(c.link)), "");
    // A rename onto the link's own name would put a regular file in its place. The bytes have to
    // go to the file the link names, in that file's folder.
    EXPECT_TRUE(fs::is_symlink(dir.File(c.link)));
    EXPECT_EQ(ReadBytes(dir.File(c.file)), Bytes(c.link));
  }
}

// Each link names the other, so following them never reaches a file. Open must give up with the
// system's own message and must not leave a temporary or replace either link.
TEST(AtomicFileLinks, ALoopOfLinksIsRefusedAndStaysALoop) {
  TempDir dir;
  fs::create_symlink("b.zym", dir.File("a.zym"));
  fs::create_symlink("a.zym", dir.File("b.zym"));
  AtomicFile file;
  EXPECT_FALSE(file.Open(dir.File("a.zym")));
  EXPECT_NE(file.Error().find("Too many levels of symbolic links"), std::string::npos)
      << file.Error();
  EXPECT_TRUE(fs::is_symlink(dir.File("a.zym")));
  EXPECT_TRUE(fs::is_symlink(dir.File("b.zym")));
  EXPECT_TRUE(Temporaries(dir.Path()).empty());
}

// The second target's own folder exists; the missing one is the folder its link points into. Both
// must give the same message, so the folder is checked after the link is followed.
TEST(AtomicFileLinks, AMissingFolderIsSaidAsSuch) {
  TempDir dir;
  fs::create_symlink("gone/new.zym", dir.File("link.zym"));
  for (const std::string& target : {dir.File("gone/song.zym"), dir.File("link.zym")}) {
    SCOPED_TRACE(target);
    AtomicFile file;
    EXPECT_FALSE(file.Open(target));
    EXPECT_EQ(file.Error(), "cannot be made: its folder does not exist");
  }
}

TEST(CommitTogether, ReplacesAllOrNone) {
  for (const bool one_fails : {false, true}) {
    SCOPED_TRACE(one_fails ? "one fails" : "all succeed");
    TempDir dir;
    std::vector<std::unique_ptr<AtomicFile>> files;
    // These pointers own nothing. `files` keeps the objects alive and must outlast the call to
    // CommitTogether.
    std::vector<AtomicFile*> set;
    for (int i = 0; i < 4; ++i) {
      const std::string target = dir.File(std::to_string(i) + ".wav");
      WriteBytes(target, Bytes("old"));
      files.push_back(std::make_unique<AtomicFile>());
      ASSERT_TRUE(files.back()->Open(target));
      ASSERT_TRUE(files.back()->Write(Bytes("new")));
      set.push_back(files.back().get());
    }
    if (one_fails) files[3]->Abandon();  // the last one's Prepare then fails
    // 99 is no index in a set of four, so finding 3 afterwards proves that CommitTogether wrote
    // the index itself.
    size_t failed = 99;
    EXPECT_EQ(CommitTogether(set, &failed), !one_fails);
    if (one_fails) {
      EXPECT_EQ(failed, 3u);
    }
    // In the failing case files 0 to 2 were ready to go, yet they must keep their old bytes. That
    // holds only if the whole set is prepared before the first target is replaced.
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(ReadBytes(dir.File(std::to_string(i) + ".wav")), Bytes(one_fails ? "old" : "new"))
          << i;
    // The AtomicFile objects are still alive here, so the temporaries must have been cleared by
    // the commit itself and not by the destructors.
    EXPECT_TRUE(Temporaries(dir.Path()).empty());
  }
}

}  // namespace
}  // namespace zym

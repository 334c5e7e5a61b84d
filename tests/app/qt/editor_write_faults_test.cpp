// Every writer of the editor under the faults a desktop user meets: the old file stays byte for
// byte, no temporary file is left beside it, and the box says why of the file.
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <set>

#include "app/commands/command_ids.h"
#include "app/features/default_pan_volume.h"
#include "editor_fixture.h"

namespace zym::app::test {
namespace {

namespace fs = std::filesystem;

// Serves as both user and group number.
constexpr uid_t kNobody = 65534;

// The editor's step runs with the effective user and group of an unprivileged user, as a user
// who does not own root's files would; the real user stays root, so the test gets back.
class ActingAsNobody {
 public:
  ActingAsNobody() {
    // Called with size 0, getgroups only returns the count; the second call fills the list. A
    // failure gives -1, which is taken as an empty list.
    groups_.resize(static_cast<size_t>(std::max(0, getgroups(0, nullptr))));
    groups_.resize(static_cast<size_t>(
        std::max(0, getgroups(static_cast<int>(groups_.size()), groups_.data()))));
    // The user goes last: once the effective user is no longer root, the process may not change
    // its groups. A step that fails skips the rest and leaves ok() false.
    ok_ = setgroups(0, nullptr) == 0 && setegid(kNobody) == 0 && seteuid(kNobody) == 0;
  }
  // The reverse order, for the same reason: the effective user must be root again before the
  // groups can be restored.
  ~ActingAsNobody() {
    EXPECT_EQ(seteuid(0), 0);
    EXPECT_EQ(setegid(0), 0);
    EXPECT_EQ(setgroups(groups_.size(), groups_.data()), 0);
  }
  // A constructor cannot use ASSERT, which returns from its function, so the test has to ask here.
  bool ok() const { return ok_; }

 private:
  std::vector<gid_t> groups_;
  bool ok_ = false;
};

// A file-size limit (ulimit -f) as the editor meets it: SIGXFSZ ignored, so a write past the
// limit fails with EFBIG.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    // Comes before the limit, because by default this signal ends the process.
    handler_ = std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &old_);
    // Only the soft limit is lowered. The hard one keeps its value, so the old limit can be set
    // again.
    const rlimit limit{bytes, old_.rlim_max};
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, handler_);
  }

 private:
  rlimit old_{};
  void (*handler_)(int) = SIG_DFL;
};

// A set, because the directory gives its entries in no fixed order and two listings must compare
// equal.
std::set<std::string> Listing(const fs::path& folder) {
  std::set<std::string> names;
  for (const fs::directory_entry& e : fs::directory_iterator(folder))
    names.insert(e.path().filename().string());
  return names;
}

// One case: the test fills it in, the fault's prepare changes it, and the writer runs under what
// it then says.
struct Scene {
  fs::path folder;     // holds only the target, so that anything left there shows
  std::string target;  // the file the writer is asked to write
  std::string song;    // the open song
  bool as_nobody = false;
  rlim_t size_limit = 0;  // 0: none
};

// One row of the fault table. The extension is passed to prepare because a replaced target still
// needs the writer's own ending.
struct Fault {
  std::string what;
  std::function<void(Scene&, const std::string& extension)> prepare;
  std::string says;  // what the box's file line says; empty: the write succeeds
  bool for_song_writer = true;
};

// The mode is set afterwards, since the umask would take bits away from a newly created file.
void MakeOld(const std::string& path, fs::perms mode) {
  std::ofstream(path) << "the old file, which must survive";
  fs::permissions(path, mode);
}

const std::vector<Fault>& Faults() {
  static const std::vector<Fault> faults = {
      {"a file-size limit mid-write", [](Scene& s, const std::string&) { s.size_limit = 64; },
       "could not be written (File too large)"},
      {"a folder that cannot be written",
       [](Scene& s, const std::string&) {
         // The old file itself stays writable for everyone, so only the folder stands in the way.
         // Root would pass over these mode bits, hence the other user.
         fs::permissions(s.folder, static_cast<fs::perms>(0555));
         s.as_nobody = true;
       },
       "is in a folder that may not be written"},
      {"a read-only file of another owner",
       [](Scene& s, const std::string&) {
         // The folder stays writable, so replacing the file by a rename would work. The writer has
         // to respect the old file's own mode.
         fs::permissions(s.target, static_cast<fs::perms>(0644));
         s.as_nobody = true;
       },
       "may not be written (Permission denied)"},
      {"a FIFO as the target",
       [](Scene& s, const std::string&) {
         // mkfifo fails on a name that exists. Opening a FIFO for writing waits for a reader, so a
         // writer that just opened it would hang.
         fs::remove(s.target);
         ASSERT_EQ(mkfifo(s.target.c_str(), 0666), 0);
       },
       "is not a regular file"},
      {"a folder as the target",
       [](Scene& s, const std::string&) {
         fs::remove(s.target);
         fs::create_directory(s.target);
       },
       "is not a regular file"},
      {"the open song as the target", [](Scene& s, const std::string&) { s.target = s.song; },
       "is the open song's own file", false},
      {"a name of 255 bytes",
       [](Scene& s, const std::string& extension) {
         fs::remove(s.target);
         // The extension counts too: 251 letters and ".mid" make 255 bytes, the longest name
         // common Linux file systems take. A temporary name made by adding to it would not fit.
         s.target = (s.folder / (std::string(255 - extension.size(), 'n') + extension)).string();
         MakeOld(s.target, fs::perms::all);
       },
       ""},
  };
  return faults;
}

TEST_F(EditorTest, EveryWriterLeavesTheOldFileOnAFaultAndSaysWhy) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
  // The song's writer is marked because it alone changes which song is open and whether the title
  // has its star.
  struct Writer {
    std::string name;
    std::string extension;
    std::function<void(const std::string& target)> run;
    bool is_song = false;
  };
  const std::vector<Writer> writers = {
      {"Save As", ".zym",
       [this](const std::string& target) {
         // The answer is queued first, because the command asks for the file name while it runs.
         files.answers.push_back(target);
         editor->Dispatch(cmd::kSaveAs);
       },
       true},
      {"Export MIDI", ".mid",
       [this](const std::string& target) {
         files.answers.push_back(target);
         editor->Dispatch(cmd::kExportMidi);
       }},
      {"the pan and volume file", ".pvi",
       [this](const std::string& target) {
         files.answers.push_back(target);
         dialogs.edit = [](DialogModel& model) {
           if (auto* run = dynamic_cast<DefaultPanVolumeRun*>(&model))
             run->ShowNotice(run->model.Save(run->chooser));
         };
         // Save has already run inside the dialog by the time this answer closes it.
         dialogs.answers.push_back(DialogAnswer::kCancel);
         editor->Dispatch(cmd::kDefaultPanVolumeDialog);
         // The callback would otherwise stay in place for dialogs opened later.
         dialogs.edit = nullptr;
       }},
  };
  // Others may pass through this folder to the case folders, but not list or change it.
  fs::permissions(dir.Path(), static_cast<fs::perms>(0711));
  const std::string song = dir.File("theme.zym");
  fs::copy_file(DemoSongPath(), song);
  fs::permissions(song, static_cast<fs::perms>(0644));
  Start(song);
  Edit();

  int case_number = 0;
  for (const Writer& writer : writers) {
    for (const Fault& fault : Faults()) {
      if (writer.is_song && !fault.for_song_writer) continue;
      SCOPED_TRACE(writer.name + ": " + fault.what);
      Scene scene;
      // A folder for each case, so that nothing left by one can be mistaken for another's.
      scene.folder = dir.Path() / ("case" + std::to_string(++case_number));
      fs::create_directory(scene.folder);
      fs::permissions(scene.folder, fs::perms::all);
      scene.target = (scene.folder / ("old" + writer.extension)).string();
      // A Save As before moved it, to its target even when it failed (a FIFO, a folder).
      scene.song = editor->State().current_file_name;
      MakeOld(scene.target, fs::perms::all);
      fault.prepare(scene, writer.extension);
      // Looked at after prepare, which may have put a FIFO or a folder there. Reading a FIFO's
      // bytes would block the test.
      const bool regular = fs::is_regular_file(scene.target);
      const std::vector<uint8_t> before =
          regular ? zym::test::ReadBytes(scene.target) : std::vector<uint8_t>{};
      const bool song_regular = fs::is_regular_file(scene.song);
      const std::vector<uint8_t> song_before =
          song_regular ? zym::test::ReadBytes(scene.song) : std::vector<uint8_t>{};
      // The target's own parent, not scene.folder, since the open song lies elsewhere.
      const std::set<std::string> names = Listing(fs::path(scene.target).parent_path());
      messages.shown.clear();
      messages.file_failures.clear();

      {
        // Both guards end with this block, so the checks below run as root and without the limit.
        std::optional<ActingAsNobody> nobody;
        if (scene.as_nobody) {
          nobody.emplace();
          ASSERT_TRUE(nobody->ok());
        }
        std::optional<FileSizeLimit> limit;
        if (scene.size_limit != 0) limit.emplace(scene.size_limit);
        writer.run(scene.target);
      }

      if (fault.says.empty()) {
        EXPECT_TRUE(messages.shown.empty());
        EXPECT_NE(zym::test::ReadBytes(scene.target), before);
        if (writer.is_song) {
          EXPECT_EQ(Title().find('*'), std::string::npos);
        }
        Edit();  // modified again for the next case
        continue;
      }
      ASSERT_EQ(messages.shown.size(), 1u);
      // The same message number stands for all faults; the reason is in the file line.
      EXPECT_EQ(messages.shown[0].text, 46);
      ASSERT_EQ(messages.file_failures.size(), 1u);
      // Searching backwards from position 0 tests for a beginning: the line must start with the
      // full path and a space.
      EXPECT_EQ(messages.file_failures[0].rfind(scene.target + " ", 0), 0u)
          << messages.file_failures[0];
      EXPECT_NE(messages.file_failures[0].find(fault.says), std::string::npos)
          << messages.file_failures[0];
      if (regular) {
        EXPECT_EQ(zym::test::ReadBytes(scene.target), before);
      } else {
        // A FIFO or folder has no bytes to compare, but it must not have been replaced by nothing.
        EXPECT_TRUE(fs::exists(scene.target));
      }
      if (song_regular) {
        EXPECT_EQ(zym::test::ReadBytes(scene.song), song_before);
      }
      // Equal names before and after mean that no temporary file was left and none disappeared.
      EXPECT_EQ(Listing(fs::path(scene.target).parent_path()), names);
      if (writer.is_song) {
        EXPECT_NE(Title().find('*'), std::string::npos) << "still unsaved";
      }
    }
  }
}

}  // namespace
}  // namespace zym::app::test

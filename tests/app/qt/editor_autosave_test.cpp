// Autosave and recovery: the folder's files and locks, and the editor's timer, hooks and
// start-up offer.
#include <sys/wait.h>
#include <unistd.h>

#include <QTest>
#include <cstdlib>
#include <filesystem>

#include "app/commands/command_ids.h"
#include "app/features/autosave.h"
#include "app/settings.h"
#include "core/pvi_file.h"
#include "core/song_file.h"
#include "editor_fixture.h"

namespace zym::app::test {
namespace {

namespace fs = std::filesystem;
using Shown = RecordingMessages::Shown;

std::vector<uint8_t> Bytes(const std::string& text) {
  return {text.begin(), text.end()};
}

// Uses the error_code overloads, so a folder that can't be opened gives an empty list instead of
// an exception. The names are sorted because directory iteration has no defined order.
std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    names.push_back(it->path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// --- the folder ---

TEST(AutosaveNote, ReadsBackWhatItWroteAndRefusesDamage) {
  // The note holds its fields as "time=" and "path=" lines, so the paths include what could upset
  // such a parser: an empty path (an untitled song), a space, an equals sign, a non-ASCII letter
  // and a line break. Each must come back unchanged.
  for (const std::string path : {"", "/home/u/tune.zym", "/a b/ä=c.zym", "/odd\nname.zym"}) {
    std::string read;
    int64_t time = 0;
    ASSERT_TRUE(ParseAutosaveNote(AutosaveNoteText(path, 1766443200), read, time)) << path;
    EXPECT_EQ(read, path);
    EXPECT_EQ(time, 1766443200);
  }
  // A damaged note is refused whole, never half read: no digits, a stray letter after the digits,
  // or either field missing. "time=5\npath=/x" fails just for lacking its last line break, so a
  // note cut off in mid-write can't pass with a shortened path.
  for (const std::string damaged : {"", "time=\npath=/x\n", "time=12x\npath=/x\n", "time=5\n",
                                    "time=5\npath=/x", "path=/x\n"}) {
    std::string read;
    int64_t time = 0;
    EXPECT_FALSE(ParseAutosaveNote(damaged, read, time)) << damaged;
  }
}

TEST(AutosaveFolder, FollowsXdgStateHomeElseHome) {
  const char* saved_state = std::getenv("XDG_STATE_HOME");
  // Copied into a string because the pointer from getenv may stop being valid once setenv changes
  // the variable.
  const std::string state_before = saved_state ? saved_state : "";
  // Keeps HOME if it is set and otherwise gives it a value, as building a std::string from a null
  // getenv result is undefined and the fallback below needs a home folder.
  setenv("HOME", std::getenv("HOME") ? std::getenv("HOME") : "/home/u", 1);
  const std::string home = std::getenv("HOME");
  setenv("XDG_STATE_HOME", "/tmp/state", 1);
  EXPECT_EQ(DefaultAutosaveFolder(), "/tmp/state/zymbala/autosave");
  setenv("XDG_STATE_HOME", "relative/state", 1);  // not absolute: ignored, as the rules say
  EXPECT_EQ(DefaultAutosaveFolder(), home + "/.local/state/zymbala/autosave");
  unsetenv("XDG_STATE_HOME");
  EXPECT_EQ(DefaultAutosaveFolder(), home + "/.local/state/zymbala/autosave");
  // Environment changes last for the whole process, so later tests would see them. If the variable
  // was unset at the start, the unsetenv above has already put it back.
  if (saved_state) setenv("XDG_STATE_HOME", state_before.c_str(), 1);
}

class AutosaveFolderTest : public ::testing::Test {
 protected:
  std::string Folder() const { return dir.File("autosave"); }
  TempDir dir;
};

TEST_F(AutosaveFolderTest, ALiveRunsAutosaveIsNotOfferedAndADeadOnesIs) {
  // Held by pointer so that the test can end this run midway, while the second one goes on.
  auto first = std::make_unique<Autosave>(Folder());
  ASSERT_TRUE(first->Claim()) << first->Error();
  first->WriteInBackground(Bytes("song one"), "/music/one.zym", 100);
  // The write happens in the background, so the file may be read only after Wait. An empty string
  // means no error.
  EXPECT_EQ(first->Wait(), "");
  EXPECT_EQ(zym::test::ReadBytes(first->SongFile()), Bytes("song one"));

  Autosave second(Folder());
  ASSERT_TRUE(second.Claim());
  EXPECT_TRUE(second.LeftByOtherRuns().empty()) << "the first run still holds its lock";

  first.reset();  // the run ends without Remove, as a killed one does
  const std::vector<LeftAutosave> left = second.LeftByOtherRuns();
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].original_path, "/music/one.zym");
  EXPECT_EQ(left[0].saved_at, 100);
  EXPECT_EQ(ReadLeftSong(left[0]), Bytes("song one"));
  DiscardLeft(left[0]);
  EXPECT_TRUE(second.LeftByOtherRuns().empty());
}

// The inner block ends the dead run, which frees its lock but leaves its song. Listing is not a
// plain read: LeftByOtherRuns takes the lock of what it returns, so the first caller keeps the
// song from the second until ReleaseLeft. Then b takes it, and a in turn finds nothing.
TEST_F(AutosaveFolderTest, TwoEditorsStartingTogetherDoNotBothOfferOneDeadAutosave) {
  {
    Autosave dead(Folder());
    ASSERT_TRUE(dead.Claim());
    ASSERT_EQ(dead.WriteNow(Bytes("left"), "/m/left.zym", 5), "");
  }
  Autosave a(Folder()), b(Folder());
  ASSERT_TRUE(a.Claim());
  ASSERT_TRUE(b.Claim());
  EXPECT_EQ(a.LeftByOtherRuns().size(), 1u);
  EXPECT_TRUE(b.LeftByOtherRuns().empty()) << "the first one's offer holds it";
  a.ReleaseLeft();  // answered "later"
  EXPECT_EQ(b.LeftByOtherRuns().size(), 1u);
  EXPECT_TRUE(a.LeftByOtherRuns().empty());
}

TEST_F(AutosaveFolderTest, AKilledProcessLeavesAFreeLockAndItsSong) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    Autosave run(Folder());
    // The child reports through its exit status instead of an ASSERT, which would only return from
    // the test body and let the forked copy run on into the test runner.
    const bool ok = run.Claim() && run.WriteNow(Bytes("unsaved"), "", 7).empty();
    _exit(ok ? 0 : 1);  // no destructor: the lock file stays behind, unlocked
  }
  int status = 0;
  // Waits for the child to end, so that its lock is surely gone before the next run looks.
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  Autosave next(Folder());
  ASSERT_TRUE(next.Claim());
  const std::vector<LeftAutosave> left = next.LeftByOtherRuns();
  ASSERT_EQ(left.size(), 1u);
  EXPECT_TRUE(fs::exists(left[0].lock_file)) << "a stale lock counts as free";
  EXPECT_EQ(left[0].original_path, "");
  // rfind with position 0 tests for a prefix: an empty path reads as "Untitled", and the time text
  // after it is left unchecked.
  EXPECT_EQ(RecoveryLine(left[0]).rfind("Untitled, autosaved ", 0), 0u) << RecoveryLine(left[0]);
}

TEST_F(AutosaveFolderTest, SeveralAreListedNewestFirstAndRemoveTakesOnlyOurs) {
  // Written in the order 200, 300, 100, so neither creation order nor its reverse gives the
  // expected 300, 200, 100; the sort has to use the saved time. Each run ends with its loop pass
  // and so counts as left behind.
  for (const int64_t t : {200, 300, 100}) {
    Autosave run(Folder());
    ASSERT_TRUE(run.Claim());
    ASSERT_EQ(run.WriteNow(Bytes("s"), "/m/" + std::to_string(t) + ".zym", t), "");
  }
  Autosave ours(Folder());
  ASSERT_TRUE(ours.Claim());
  ASSERT_EQ(ours.WriteNow(Bytes("mine"), "/m/mine.zym", 400), "");
  std::vector<int64_t> times;
  for (const LeftAutosave& l : ours.LeftByOtherRuns()) times.push_back(l.saved_at);
  EXPECT_EQ(times, (std::vector<int64_t>{300, 200, 100})) << "our own is not among them";
  ours.Remove();
  EXPECT_FALSE(ours.Exists());
  // The same object already holds these three from its first listing, yet gets them again: its own
  // hold doesn't hide them from itself.
  EXPECT_EQ(ours.LeftByOtherRuns().size(), 3u);
}

// --- the settings key ---

TEST(AutosaveSetting, ZeroTurnsItOffAndBadValuesGiveTheDefault) {
  // Zero is a valid value meaning off. Bad values aren't clamped to the nearest limit: -5 gives 60
  // and not 0, and 86401 gives 60 as well.
  const struct {
    const char* value;
    int32_t expected;
  } cases[] = {{"30", 30}, {"0", 0}, {"-5", 60}, {"abc", 60}, {"86401", 60}, {"", 60}};
  for (const auto& c : cases) {
    TempDir dir;
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is loaded.
    std::ofstream(dir.File("z.ini")) << "[WINDOW]\nAutosaveSeconds=" << c.value << "\n";
    EXPECT_EQ(LoadSettingsFile(dir.File("z.ini"), 2026).autosave_seconds, c.expected) << c.value;
  }
  EXPECT_EQ(DefaultSettings(2026).autosave_seconds, 60);
}

// --- the editor ---

// Answers the start-up offer from a script and records what it was shown.
class ScriptedRecovery : public RecoveryPresenter {
 public:
  std::deque<RecoveryChoice> answers;
  std::vector<std::vector<std::string>> offered;  // the paths of each offer

  RecoveryChoice Offer(const std::vector<LeftAutosave>& left) override {
    std::vector<std::string> paths;
    for (const LeftAutosave& l : left) paths.push_back(l.original_path);
    offered.push_back(paths);
    // With no scripted answer left, the default choice is returned, which the tests below count on
    // as Later.
    if (answers.empty()) return {};
    const RecoveryChoice c = answers.front();
    answers.pop_front();
    return c;
  }
};

class EditorAutosaveTest : public EditorTest {
 protected:
  void SetUp() override {
    song_path = dir.File("tune.zym");
    // Works on a copy in the temporary folder, so tests that save never touch the demo song. The
    // bytes kept in original show later whether the file was written.
    zym::test::WriteBytes(song_path, zym::test::ReadBytes(DemoSongPath()));
    original = zym::test::ReadBytes(song_path);
    recovery = &script;
  }
  // The autosaved song of the running editor, read back as a song.
  std::vector<zym::test::Event> AutosavedEvents(int track) {
    SongData song;
    ResetSong(song);
    const std::vector<uint8_t> bytes = zym::test::ReadBytes(editor->Autosaves()->SongFile());
    EXPECT_TRUE(LoadSongFromBytes(song, bytes).ok);
    return zym::test::Events(song, track);
  }
  bool AutosaveOnDisk() {
    // The tick writes in the background; without this Wait, Exists could look before the file is
    // there, or miss a write still under way.
    editor->Autosaves()->Wait();
    return editor->Autosaves()->Exists();
  }

  ScriptedRecovery script;
  std::string song_path;
  std::vector<uint8_t> original;
};

TEST_F(EditorAutosaveTest, TheTickWritesTheModifiedSongAndIsNoSave) {
  Start(song_path);
  ASSERT_NE(editor->Autosaves(), nullptr);
  editor->AutosaveTick();
  EXPECT_FALSE(AutosaveOnDisk()) << "an unmodified song needs no copy";

  editor->State().SetPreference(Pref::Autosave, 1);  // the .pvi beside the song, on a save
  const auto recent_before = editor->Recent().Entries();
  const auto events_before = zym::test::Events(editor->Song(), 0);
  Edit();
  editor->AutosaveTick();
  ASSERT_TRUE(AutosaveOnDisk());
  EXPECT_EQ(AutosavedEvents(0), zym::test::Events(editor->Song(), 0));
  // Shows that Edit really changed the track; otherwise the comparison above would hold even for a
  // copy of the unedited song.
  EXPECT_NE(AutosavedEvents(0), events_before);
  EXPECT_EQ(zym::test::ReadBytes(song_path), original) << "the user's file is never written";
  // With the preference on, a normal save would have made this file, so its absence shows that the
  // tick doesn't go through the save path.
  EXPECT_FALSE(fs::exists(dir.File("tune.pvi")));
  EXPECT_EQ(editor->Recent().Entries(), recent_before);
  EXPECT_EQ(Title(), "tune.zym* - Zymbala 3");
  EXPECT_TRUE(editor->State().modified);
  EXPECT_EQ(editor->Autosaves()->Folder(), AutosaveFolder());
}

TEST_F(EditorAutosaveTest, QuitSaveNewAndOpenEndTheAutosave) {
  const struct {
    const char* name;
    std::function<void()> end;
  } cases[] = {
      {"quit", [this] { editor->Dispatch(cmd::kQuit); }},
      {"save", [this] { editor->Dispatch(cmd::kSave); }},
      {"save as",
       [this] {
         files.answers.push_back(dir.File("other.zym"));
         editor->Dispatch(cmd::kSaveAs);
       }},
      {"new", [this] { editor->Dispatch(cmd::kNew); }},
      {"open",
       [this] {
         files.answers.push_back(DemoSongPath());
         editor->Dispatch(cmd::kOpen);
       }},
  };
  // The lambdas reach the editor through this, not through a stored pointer, so each acts on the
  // editor that Start has just made.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Start(song_path);
    Edit();
    editor->AutosaveTick();
    ASSERT_TRUE(AutosaveOnDisk());
    c.end();
    EXPECT_FALSE(AutosaveOnDisk());
    editor.reset();
    EXPECT_EQ(FilesIn(AutosaveFolder()), std::vector<std::string>{}) << "nor its lock";
  }
}

TEST_F(EditorAutosaveTest, ATickBetweenTheQuitAndTheEndWritesNothing) {
  Start(song_path);
  Edit();
  editor->AutosaveTick();
  ASSERT_TRUE(AutosaveOnDisk());
  editor->Dispatch(cmd::kQuit);
  ASSERT_TRUE(editor->Exited());
  // The event loop may still run the autosave timer before the application ends.
  editor->AutosaveTick();
  EXPECT_FALSE(AutosaveOnDisk());
  editor->KeepAutosave();  // a signal after the user's quit keeps nothing either
  EXPECT_FALSE(AutosaveOnDisk());
}

TEST_F(EditorAutosaveTest, QuitCancelledKeepsTheAutosave) {
  Start(song_path);
  Edit();
  editor->AutosaveTick();
  // Queued before the dispatch, because the question is asked and answered inside it.
  messages.Answer(MessageButton::Cancel);
  editor->Dispatch(cmd::kQuit);
  EXPECT_FALSE(editor->Exited());
  EXPECT_TRUE(AutosaveOnDisk());
}

TEST_F(EditorAutosaveTest, AKilledRunsSongIsOfferedAndRecoveredUnderItsName) {
  Start(song_path);
  Edit();
  Edit();
  // Taken before the reset, as the song goes away with the editor.
  const auto edited = zym::test::Events(editor->Song(), 0);
  editor->AutosaveTick();
  ASSERT_TRUE(AutosaveOnDisk());
  editor.reset();  // no exit path: what a kill leaves

  // The song's own default pan and volume come back with it, as an Open gives them.
  SongData with_pvi;
  ResetSong(with_pvi);
  with_pvi.default_volume[3] = 33;
  ASSERT_TRUE(SavePviBesideSong(with_pvi, song_path));
  WriteSettings("[INIT_PAN_VOL]\nautosave=1\n");
  // The 0 is an index into the list being offered.
  script.answers.push_back({RecoveryAnswer::kRecover, 0});
  Start();
  ASSERT_EQ(script.offered, (std::vector<std::vector<std::string>>{{song_path}}));
  EXPECT_EQ(zym::test::Events(editor->Song(), 0), edited);
  EXPECT_EQ(editor->Song().default_volume[3], 33);
  EXPECT_EQ(Title(), "tune.zym* - Zymbala 3");
  EXPECT_TRUE(editor->State().modified);
  EXPECT_FALSE(editor->State().untitled);
  EXPECT_EQ(zym::test::ReadBytes(song_path), original);
  // The recovered song is now this run's autosave; the dead run's files are gone.
  EXPECT_TRUE(AutosaveOnDisk());
  EXPECT_EQ(editor->Autosaves()->LeftByOtherRuns().size(), 0u);

  // The first Save asks before it replaces the file: Cancel leaves it, OK writes it.
  messages.Answer(MessageButton::Cancel);
  editor->Dispatch(cmd::kSave);
  EXPECT_EQ(messages.shown, (std::vector<Shown>{{34, 29, MessageStyle::Confirm}}));
  EXPECT_EQ(zym::test::ReadBytes(song_path), original);
  // A refused Save must keep the autosave: the song file still has its old content, so this is the
  // only copy of the edits on disk.
  EXPECT_TRUE(AutosaveOnDisk());
  editor->Dispatch(cmd::kSave);
  EXPECT_NE(zym::test::ReadBytes(song_path), original);
  EXPECT_EQ(Title(), "tune.zym - Zymbala 3");
  EXPECT_FALSE(AutosaveOnDisk());
  // Later saves ask nothing.
  messages.shown.clear();
  Edit();
  editor->Dispatch(cmd::kSave);
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(EditorAutosaveTest, AnUntitledSongComesBackUntitledAndDiscardDeletes) {
  Start();
  editor->Song().info.wait = 77;  // a change an empty song can show
  // The line above changes the song directly, without a command, so it has to be marked modified
  // here. The tick skips an unmodified song.
  editor->State().UpdateTitle(true);
  editor->AutosaveTick();
  ASSERT_TRUE(AutosaveOnDisk());
  editor.reset();
  Start(song_path);  // offered the untitled one, answered Later
  EXPECT_EQ(script.offered, (std::vector<std::vector<std::string>>{{""}}));
  Edit();
  editor->AutosaveTick();
  ASSERT_TRUE(AutosaveOnDisk());
  editor.reset();
  script.offered.clear();

  // Newest first: the titled one was written last. Discard it, recover the untitled one.
  script.answers.push_back({RecoveryAnswer::kDiscard, 0});
  // Index 0 again, because the list is offered anew after a discard: the untitled song was at 1 in
  // the first offer and is at 0 in the second.
  script.answers.push_back({RecoveryAnswer::kRecover, 0});
  Start();
  ASSERT_EQ(script.offered.size(), 2u);
  EXPECT_EQ(script.offered[0], (std::vector<std::string>{song_path, ""}));
  EXPECT_EQ(script.offered[1], std::vector<std::string>{""});
  EXPECT_EQ(Title(), "Untitled* - Zymbala 3");
  EXPECT_TRUE(editor->State().untitled);
  EXPECT_EQ(editor->Song().info.wait, 77);
  // An empty answer stands for a cancelled file dialog, so the song stays untitled and unsaved.
  files.answers.push_back(std::nullopt);
  editor->Dispatch(cmd::kSave);  // untitled: Save As, which needs no question of ours
  EXPECT_TRUE(messages.shown.empty());
  editor->Dispatch(cmd::kQuit);
  editor.reset();
  script.offered.clear();
  Start();
  EXPECT_TRUE(script.offered.empty()) << "nothing is left to offer";
}

TEST_F(EditorAutosaveTest, LaterLeavesThemAndASecondRunningEditorTakesNothing) {
  Start(song_path);
  Edit();
  editor->AutosaveTick();
  ASSERT_TRUE(AutosaveOnDisk());
  const std::string first_song = editor->Autosaves()->SongFile();

  // A second editor while the first one runs: nothing to offer.
  ScriptedRecovery second_script;
  // Built by hand because the fixture holds a single editor. It shares the autosave folder, where
  // the two runs must respect each other's locks, but has its own settings file.
  EditorOptions options;
  options.settings_path = dir.File("second.ini");
  options.sound = SoundOutput::kNone;
  options.messages = &messages;
  options.files = &files;
  options.pvi_files = &files;
  options.dialogs = &dialogs;
  options.export_progress = &progress;
  options.autosave_folder = AutosaveFolder();
  options.recovery = &second_script;
  auto second = std::make_unique<Editor>(options);
  second->Start({}, false);
  EXPECT_TRUE(second_script.offered.empty());
  second.reset();
  // The second editor cleans up only after itself when it ends; the first run's song stays.
  EXPECT_TRUE(fs::exists(first_song));

  editor.reset();
  Start();  // answered Later
  EXPECT_EQ(script.offered.size(), 1u);
  EXPECT_EQ(Title(), "Untitled - Zymbala 3");
  // Quitting removes this run's own autosave and must leave the one answered Later, which the next
  // Start offers again.
  editor->Dispatch(cmd::kQuit);
  Start();
  EXPECT_EQ(script.offered.size(), 2u) << "Later keeps it for the next start";
}

TEST_F(EditorAutosaveTest, KeepAutosaveRefreshesTheCopyAsASignalEndDoes) {
  Start(song_path);
  Edit();
  editor->AutosaveTick();
  Edit();  // after the last tick
  editor->KeepAutosave();
  // Read with no Wait before it, so KeepAutosave must have finished writing when it returns; a
  // process about to end can't rely on a background write.
  EXPECT_EQ(AutosavedEvents(0), zym::test::Events(editor->Song(), 0));
  EXPECT_EQ(zym::test::ReadBytes(song_path), original);
}

TEST_F(EditorAutosaveTest, TheTimerFollowsTheSetting) {
  WriteSettings("[WINDOW]\nAutosaveSeconds=1\n");
  Start(song_path);
  Edit();
  // Runs the event loop while it polls, so the real timer can fire; the other tests call
  // AutosaveTick by hand.
  EXPECT_TRUE(QTest::qWaitFor([&] { return editor->Autosaves()->Exists(); }, 5000));
  editor->Dispatch(cmd::kQuit);
  editor.reset();

  WriteSettings("[WINDOW]\nAutosaveSeconds=0\n");
  Start(song_path);
  Edit();
  // The wait lets the event loop run. A Qt timer started with interval 0 fires on every pass of
  // the loop, so a 0 handed straight to the timer would show up here as a written file.
  QTest::qWait(1500);
  EXPECT_FALSE(AutosaveOnDisk()) << "0 turns it off";
  // Still claimed: a second editor must not take this run's work.
  EXPECT_NE(editor->Autosaves(), nullptr);
}

}  // namespace
}  // namespace zym::app::test

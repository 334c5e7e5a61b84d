// Two programs on one file: a Save, a recovered song's Save and a MIDI export over a file
// that another program changed since this editor read or wrote it ask first; a failed
// autosave says so once.
#include <fcntl.h>
#include <sys/stat.h>

#include <QTest>
#include <filesystem>

#include "app/commands/command_ids.h"
#include "app/features/autosave.h"
#include "editor_fixture.h"

namespace zym::app::test {
namespace {

namespace fs = std::filesystem;

// Puts a song, MIDI or .pvi file on disk, has a pretended second program replace its bytes, and
// runs the editor's command over it. Comparing the file with the foreign bytes tells whose content
// survived, and messages.changed_files tells whether the question was asked. Answers and file
// names are queued before the command that takes them; with no answer queued the box counts as
// closed and the foreign file stays. The autosave tests instead block the target path, with a
// folder or a plain file, to make the writing fail.
std::vector<uint8_t> Bytes(const std::string& text) {
  return {text.begin(), text.end()};
}

class LostUpdateTest : public EditorTest {
 protected:
  // The tests save over the song, so each works on its own copy of the demo.
  void SetUp() override {
    song_path = dir.File("tune.zym");
    zym::test::WriteBytes(song_path, zym::test::ReadBytes(DemoSongPath()));
  }
  // Another program (a second editor) writes the song file.
  void OtherProgramWrites() { zym::test::WriteBytes(song_path, theirs); }

  std::string song_path;
  // This is not a readable song, which does not matter: the tests only compare it byte for byte to
  // see who wrote the file last.
  const std::vector<uint8_t> theirs = Bytes("the other editor's song");
};

TEST_F(LostUpdateTest, SaveOverAFileAnotherProgramChangedAsksAndCancelIsTheDefault) {
  const struct {
    const char* what;
    std::optional<ChangedFileAnswer> answer;  // nullopt: the box closed without a button
    bool replaced;                            // ours over theirs at the song's path
    bool saved_elsewhere;
  } cases[] = {
      {"closed", std::nullopt, false, false},
      {"cancel", ChangedFileAnswer::kCancel, false, false},
      {"overwrite", ChangedFileAnswer::kOverwrite, true, false},
      {"save as", ChangedFileAnswer::kSaveAs, false, true},
  };
  // All cases share one folder, so each begins by restoring the song, removing mine.zym and
  // forgetting the recorded questions. Otherwise the checks below could pass or fail on what an
  // earlier case left.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    zym::test::WriteBytes(song_path, zym::test::ReadBytes(DemoSongPath()));
    fs::remove(dir.File("mine.zym"));
    messages.changed_files.clear();
    Start(song_path);
    Edit();
    // The foreign write must come after Start, because the change is judged against the file as
    // this editor read it.
    OtherProgramWrites();
    if (c.answer) messages.changed_answers.push_back(*c.answer);
    if (c.saved_elsewhere) files.answers.push_back(dir.File("mine.zym"));
    editor->Dispatch(cmd::kSave);
    EXPECT_EQ(messages.changed_files, std::vector<std::string>{song_path});
    if (c.replaced)
      EXPECT_NE(zym::test::ReadBytes(song_path), theirs);
    else
      EXPECT_EQ(zym::test::ReadBytes(song_path), theirs);
    EXPECT_EQ(fs::exists(dir.File("mine.zym")), c.saved_elsewhere);
    // The song counts as saved when it went to either place. For cancel this gives !false &&
    // !false, still modified; for overwrite !true && !false, no longer modified.
    EXPECT_EQ(editor->State().modified, !c.replaced && !c.saved_elsewhere);
  }
}

TEST_F(LostUpdateTest, WhatThisEditorItselfWroteOrATouchIsNoChange) {
  Start(song_path);
  Edit();
  editor->Dispatch(cmd::kSave);
  Edit();
  editor->Dispatch(cmd::kSave);
  // Only the time changed: the content is what this editor wrote.
  struct timespec times[2] = {{0, UTIME_NOW}, {0, UTIME_NOW}};
  // UTIME_NOW in the nanoseconds field sets the current time and makes the seconds field
  // irrelevant. The bytes stay the same, so a check by time alone would ask here.
  utimensat(AT_FDCWD, song_path.c_str(), times, 0);
  Edit();
  editor->Dispatch(cmd::kSave);
  // A file that is gone loses nothing when it is written again.
  fs::remove(song_path);
  Edit();
  editor->Dispatch(cmd::kSave);
  EXPECT_TRUE(messages.changed_files.empty());
  EXPECT_TRUE(fs::exists(song_path));
  EXPECT_FALSE(editor->State().modified);
}

TEST_F(LostUpdateTest, ARecoveredSongsSaveAsksWhenTheFileChangedAfterTheCrashedRunReadIt) {
  recovery = nullptr;
  Start(song_path);
  Edit();
  editor->AutosaveTick();
  // The autosave is written in the background. Waiting for it, with an empty string meaning no
  // error, makes sure it is complete before the editor goes away.
  ASSERT_EQ(editor->Autosaves()->Wait(), "");
  // The song is still modified and was not saved, so the autosave stays behind for the next start
  // to offer.
  editor.reset();  // what a kill leaves
  OtherProgramWrites();

  class RecoverFirst : public RecoveryPresenter {
    // Picks the first autosave offered, at index 0, as a user pressing Recover would.
    RecoveryChoice Offer(const std::vector<LeftAutosave>&) override {
      return {RecoveryAnswer::kRecover, 0};
    }
  } recover;
  recovery = &recover;
  Start();
  ASSERT_EQ(editor->State().current_file_name, song_path);
  // No answer is queued, so this Save is given up and their file stays. The second Save below is
  // asked again and overwrites it.
  editor->Dispatch(cmd::kSave);
  EXPECT_EQ(messages.changed_files, std::vector<std::string>{song_path});
  EXPECT_TRUE(messages.shown.empty()) << "one question, not two";
  EXPECT_EQ(zym::test::ReadBytes(song_path), theirs);
  messages.changed_answers.push_back(ChangedFileAnswer::kOverwrite);
  editor->Dispatch(cmd::kSave);
  EXPECT_NE(zym::test::ReadBytes(song_path), theirs);
  // The presenter is a local of this test, so the fixture must not keep a pointer to it.
  recovery = nullptr;
}

TEST_F(LostUpdateTest, AMidiExportOverAFileChangedSinceThisEditorWroteItAsks) {
  const std::string midi = dir.File("tune.mid");
  Start(song_path);
  files.answers.push_back(midi);
  editor->Dispatch(cmd::kExportMidi);
  ASSERT_TRUE(fs::exists(midi));
  const std::vector<uint8_t> ours = zym::test::ReadBytes(midi);
  // Each export takes one file name from the queue, so the name is pushed again before every
  // dispatch.
  files.answers.push_back(midi);
  editor->Dispatch(cmd::kExportMidi);  // our own file again: no question
  EXPECT_TRUE(messages.changed_files.empty());

  zym::test::WriteBytes(midi, Bytes("edited in a sequencer"));
  files.answers.push_back(midi);
  editor->Dispatch(cmd::kExportMidi);
  EXPECT_EQ(messages.changed_files, std::vector<std::string>{midi});
  // The question went unanswered, so the other program's edit is still there.
  EXPECT_EQ(zym::test::ReadBytes(midi), Bytes("edited in a sequencer"));
  files.answers.push_back(midi);
  messages.changed_answers.push_back(ChangedFileAnswer::kOverwrite);
  editor->Dispatch(cmd::kExportMidi);
  // The song has not changed since the first export, so the same bytes come out again.
  EXPECT_EQ(zym::test::ReadBytes(midi), ours);
}

TEST_F(LostUpdateTest, TheSongsPviChangedByAnotherProgramIsNotReplacedUnasked) {
  const std::string pvi = dir.File("tune.pvi");
  // With this setting a Save also writes tune.pvi beside tune.zym, so one command can meet two
  // changed files.
  WriteSettings("[INIT_PAN_VOL]\nautosave=1\n");
  Start(song_path);
  Edit();
  editor->Dispatch(cmd::kSave);
  ASSERT_TRUE(fs::exists(pvi));
  EXPECT_TRUE(messages.changed_files.empty()) << "the first .pvi is new";
  const std::vector<uint8_t> theirs_pvi = Bytes("PVI edited elsewhere");
  zym::test::WriteBytes(pvi, theirs_pvi);
  Edit();
  editor->Dispatch(cmd::kSave);
  // Only the .pvi is listed: the song file is still what this editor wrote, so no question is
  // asked for it.
  EXPECT_EQ(messages.changed_files, std::vector<std::string>{pvi});
  EXPECT_EQ(zym::test::ReadBytes(pvi), theirs_pvi);
  EXPECT_FALSE(editor->State().modified) << "the song itself was saved";
  messages.changed_answers.push_back(ChangedFileAnswer::kSaveAs);
  files.answers.push_back(dir.File("mine.pvi"));
  Edit();
  editor->Dispatch(cmd::kSave);
  EXPECT_EQ(zym::test::ReadBytes(pvi), theirs_pvi);
  EXPECT_TRUE(fs::exists(dir.File("mine.pvi")));
}

TEST_F(LostUpdateTest, AFailedAutosaveIsSaidOnceAndAgainOnlyAfterASuccess) {
  Start(song_path);
  ASSERT_NE(editor->Autosaves(), nullptr);
  const std::string song_file = editor->Autosaves()->SongFile();
  // What the status line shows after one more tick's write has ended.
  auto after_a_tick = [&] {
    // The marker text shows whether the tick reported anything: if the line still reads "before",
    // nothing was said. The Edit that follows keeps the song modified, so the tick has something
    // to write.
    editor->Window().SetInfoLine("before");
    Edit();
    editor->AutosaveTick();
    while (editor->Autosaves()->WriteUnderWay()) QTest::qWait(1);
    // Called by hand once the write has ended, so the result is on the status line before it is
    // read.
    editor->ReportAutosave();
    return editor->Window().InfoLine().toStdString();
  };
  // A folder stands where the autosave's song goes: the write fails as on a full disk.
  fs::create_directory(song_file);
  const std::string said = after_a_tick();
  EXPECT_TRUE(said.starts_with("Autosave failed: ")) << said;
  EXPECT_NE(said.find(song_file), std::string::npos) << said;
  EXPECT_EQ(after_a_tick(), "before") << "said once";
  fs::remove(song_file);
  EXPECT_EQ(after_a_tick(), "before") << "a success says nothing";
  // The successful tick left a regular file here. It has to go first, since a folder cannot be
  // made over it.
  fs::remove(song_file);
  fs::create_directory(song_file);
  EXPECT_TRUE(after_a_tick().starts_with("Autosave failed: ")) << "again after a success";
  fs::remove(song_file);
}

TEST_F(LostUpdateTest, AnAutosaveFolderThatCannotBeMadeIsSaidAtStart) {
  // A plain file already has the folder's name, so the folder cannot be created and the editor
  // runs without autosaves.
  zym::test::WriteBytes(AutosaveFolder(), Bytes("a file where the folder goes"));
  Start(song_path);
  EXPECT_EQ(editor->Autosaves(), nullptr);
  const std::string said = editor->Window().InfoLine().toStdString();
  EXPECT_TRUE(said.starts_with("Autosave failed: ")) << said;
  editor.reset();
  // The blocking file is still in place, but with an interval of 0 autosaving is off and no
  // failure is reported.
  WriteSettings("[WINDOW]\nAutosaveSeconds=0\n");
  Start(song_path);
  EXPECT_FALSE(editor->Window().InfoLine().toStdString().starts_with("Autosave failed: "));
}

}  // namespace
}  // namespace zym::app::test

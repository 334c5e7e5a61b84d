// The song file flows with their questions, the title, undo graying and drops.
#include <QMenu>
#include <filesystem>

#include "core/edit_history.h"
#include "core/message_table.h"
#include "core/range_commands.h"
#include "core/song_file.h"
#include "editor_fixture.h"
#include "midi/midi_import.h"

namespace zym::app::test {
namespace {

using Shown = RecordingMessages::Shown;

// Takes the editor through its song flows by dispatching commands, then reads the title, menu
// state, recorded messages and files on disk. The fakes are scripted ahead: a file chooser takes
// the next queued name or cancels when none is left, and a dialog answers OK once its script runs
// out. Answers therefore have to be queued before the command that asks for them. The recorded
// lists grow through a test until it clears them, and an asterisk in the title marks a modified
// song.
TEST_F(EditorTest, AnEditMarksTheTitleAndUndoClearsIt) {
  Start(DemoSongPath());
  const auto before = zym::test::Events(editor->Song(), 0);
  Edit();
  EXPECT_EQ(Title(), "demo.zym* - Zymbala 3");
  EXPECT_NE(zym::test::Events(editor->Song(), 0), before);
  EXPECT_TRUE(Enabled(cmd::kUndo));
  EXPECT_FALSE(Enabled(cmd::kRedo));
  editor->Dispatch(cmd::kUndoKey);  // Ctrl+Z
  EXPECT_EQ(zym::test::Events(editor->Song(), 0), before);
  EXPECT_EQ(Title(), "demo.zym - Zymbala 3");
  // The single edit is the only step in the history, so undoing it leaves nothing to undo and one
  // step to redo.
  EXPECT_FALSE(Enabled(cmd::kUndo));
  EXPECT_TRUE(Enabled(cmd::kRedo));
  editor->Dispatch(cmd::kRedoKey);  // Ctrl+Y
  EXPECT_NE(zym::test::Events(editor->Song(), 0), before);
  EXPECT_FALSE(Enabled(cmd::kRedo));
  EXPECT_TRUE(Enabled(cmd::kUndo));
}

TEST_F(EditorTest, NewAsksAboutAModifiedSongOnlyWhenConfirmationIsOn) {
  Start(DemoSongPath());
  Edit();
  // Only the first New gets this Cancel; the second finds no queued answer and is taken as OK.
  messages.Answer(MessageButton::Cancel);
  editor->Dispatch(cmd::kNewKey);
  EXPECT_EQ(messages.shown, (std::vector<Shown>{{32, 38, MessageStyle::Question}}));
  EXPECT_EQ(Title(), "demo.zym* - Zymbala 3") << "Cancel keeps the song";
  editor->Dispatch(cmd::kNew);  // answered OK
  EXPECT_EQ(Title(), "Untitled - Zymbala 3");
  EXPECT_TRUE(editor->State().untitled);
  EXPECT_EQ(EventCount(0), 0);
  EXPECT_FALSE(Enabled(cmd::kUndo));

  // The question from the first half is dropped, so the final check sees only what comes after the
  // preference is switched off.
  messages.shown.clear();
  editor->Dispatch(cmd::kConfirmUnsavedChanges);  // Confirm Unsaved Changes off
  EXPECT_FALSE(Checked(cmd::kConfirmUnsavedChanges));
  // The song has to be modified again, or the missing question could come from a clean song and
  // not from the preference.
  Edit();
  editor->Dispatch(cmd::kNew);
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(EditorTest, SaveOnAnUntitledSongRunsSaveAs) {
  Start();
  // No name is queued, so the chooser cancels and the song stays untitled.
  editor->Dispatch(cmd::kSaveKey);  // Ctrl+S, the dialog cancelled
  EXPECT_TRUE(editor->State().untitled);
  EXPECT_EQ(files.offered, std::vector<std::string>{"Untitled"});

  const std::string path = dir.File("tune.zym");
  files.answers.push_back(path);
  // The edit sets the modified mark, so the plain title after the save shows that saving cleared
  // it.
  Edit();
  editor->Dispatch(cmd::kSave);
  EXPECT_FALSE(editor->State().untitled);
  EXPECT_EQ(Title(), "tune.zym - Zymbala 3");
  EXPECT_EQ(ProbeSongFile(path), 0);
  EXPECT_EQ(editor->Recent().Entry(0), path);

  // Save As under another name puts that name on top.
  const std::string other = dir.File("other.zym");
  files.answers.push_back(other);
  editor->Dispatch(cmd::kSaveAsKey);
  EXPECT_EQ(editor->Recent().Entry(0), other);
  EXPECT_EQ(editor->Recent().Entry(1), path);
}

TEST_F(EditorTest, AFailedSaveKeepsTheModifiedMark) {
  Start();
  Edit();
  // The folder does not exist, so the file cannot be created. The title takes the chosen name all
  // the same, but keeps its asterisk because nothing was saved.
  files.answers.push_back(dir.File("no/such/folder/tune.zym"));
  editor->Dispatch(cmd::kSaveAs);
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(Title(), "tune.zym* - Zymbala 3");
}

TEST_F(EditorTest, OpenAsksLoadsAndListsTheFile) {
  Start();
  // The edit is what makes Open ask before it replaces the song.
  Edit();
  files.answers.push_back(DemoSongPath());
  messages.Answer(MessageButton::Ok);
  editor->Dispatch(cmd::kOpenKey);
  EXPECT_EQ(messages.shown, (std::vector<Shown>{{33, 39, MessageStyle::Question}}));
  EXPECT_EQ(Title(), "demo.zym - Zymbala 3");
  EXPECT_GT(EventCount(0), 0);
  EXPECT_EQ(editor->Recent().Entry(0), DemoSongPath());

  // Opening it again keeps one entry, on top; Ctrl+Shift+Home opens the first entry.
  files.answers.push_back(DemoSongPath());
  editor->Dispatch(cmd::kOpen);
  // Entry 1 is the second place in the list, so its being empty shows that the repeated open added
  // no duplicate.
  EXPECT_TRUE(editor->Recent().IsEmpty(1));
  // New changes the title to Untitled first, so the demo's name below can only come from opening
  // the recent entry.
  editor->Dispatch(cmd::kNew);
  editor->Dispatch(cmd::kOpenFirstRecent);
  EXPECT_EQ(Title(), "demo.zym - Zymbala 3");
}

TEST_F(EditorTest, OpeningAnUnreadableFileChangesNothing) {
  Start(DemoSongPath());
  // This name was never created. Unlike the damaged file in the next test, it leaves the current
  // file name as it was.
  files.answers.push_back(dir.File("gone.zym"));
  editor->Dispatch(cmd::kOpen);
  EXPECT_EQ(messages.shown, (std::vector<Shown>{{46, 58, MessageStyle::Plain}}));
  EXPECT_EQ(editor->State().current_file_name, DemoSongPath());
  EXPECT_GT(EventCount(0), 0);
}

TEST_F(EditorTest, SaveAfterAFailedLoadAsksForANameAndKeepsTheDamagedFile) {
  const std::string bad = dir.File("bad.zym");
  // The file exists but its content cannot be loaded, so the loader fails after the editor has
  // taken its name.
  std::ofstream(bad) << "Zym-99 and then nothing";
  const std::vector<uint8_t> before = zym::test::ReadBytes(bad);
  Start();
  files.answers.push_back(bad);
  editor->Dispatch(cmd::kOpen);
  ASSERT_EQ(messages.shown.size(), 1u) << "the loader's own message";
  EXPECT_EQ(Title(), "bad.zym - Zymbala 3") << "the title names the file that failed";
  editor->Dispatch(cmd::kSaveKey);  // Ctrl+S: Save As, cancelled
  // The save goes through the chooser with the damaged file's name offered, instead of writing
  // straight over it. With nothing queued the chooser cancels, and the bytes must be the same as
  // before.
  EXPECT_EQ(files.offered, std::vector<std::string>{bad});
  EXPECT_EQ(zym::test::ReadBytes(bad), before);
}

TEST_F(EditorTest, CtrlShiftHomeWithAnEmptyListDoesNothing) {
  Start(DemoSongPath());
  editor->Dispatch(cmd::kClearRecentFiles);  // answered OK
  // With an untitled song on screen, a file opened by the next command would show in the title.
  editor->Dispatch(cmd::kNew);
  editor->Dispatch(cmd::kOpenFirstRecent);
  EXPECT_EQ(Title(), "Untitled - Zymbala 3");
}

TEST_F(EditorTest, DroppedFiles) {
  Start();
  std::ofstream(dir.File("notes.txt")) << "not a song";
  editor->FilesDropped({dir.File("notes.txt")});
  // The refusal goes to the info line, and the current song stays.
  EXPECT_EQ(editor->Window().InfoLine().toStdString(), MessageText(64));
  EXPECT_EQ(Title(), "Untitled - Zymbala 3");
  // Only the first of several is loaded.
  editor->FilesDropped({DemoSongPath(), dir.File("notes.txt"), dir.File("x.zym")});
  EXPECT_EQ(Title(), "demo.zym - Zymbala 3");
  EXPECT_FALSE(editor->State().untitled);

  // A name longer than the 259 characters it once had room for is taken whole.
  std::filesystem::path deep = dir.Path();
  // Five folder names of 70 characters give 350 characters before separators, well past 259, while
  // each single name stays short enough for common file systems.
  for (int i = 0; i < 5; ++i) deep /= std::string(70, static_cast<char>('k' + i));
  std::filesystem::create_directories(deep);
  const std::string long_name = (deep / "long.zym").string();
  std::filesystem::copy_file(DemoSongPath(), long_name);
  editor->FilesDropped({long_name});
  EXPECT_EQ(editor->State().current_file_name, long_name);
  EXPECT_EQ(Title(), "long.zym - Zymbala 3");
}

TEST_F(EditorTest, MidiExportOffersTheSongsNameWithMid) {
  const std::string song = dir.File("theme.zym");
  // The song is copied into the test's own folder, so the offered theme.mid lies beside it there.
  std::filesystem::copy_file(DemoSongPath(), song);
  Start(song);
  editor->Dispatch(cmd::kExportMidiKey);  // cancelled: nothing written
  ASSERT_EQ(files.offered.size(), 1u);
  EXPECT_EQ(files.offered[0], dir.File("theme.mid"));
  EXPECT_TRUE(dialogs.shown.empty()) << "no options without a file";

  // The options step cancelled: nothing written, the options as they were.
  dialogs.edit = [](DialogModel& model) { static_cast<MidiOptionsModel&>(model).draft.repeat = 7; };
  // The edit hook sets the draft's repeat to 7 before this Cancel is returned, so the editor's own
  // options must not show the 7.
  dialogs.answers.push_back(DialogAnswer::kCancel);
  files.answers.push_back(dir.File("out.mid"));
  editor->Dispatch(cmd::kExportMidi);
  EXPECT_EQ(dialogs.shown, (std::vector<std::string>{"MIDIOPTIONS"}));
  EXPECT_FALSE(std::filesystem::exists(dir.File("out.mid")));
  EXPECT_NE(editor->MidiOptions().repeat, 7);

  // The hook is still set and no dialog answer is left, so this run ends with OK and the draft's 7
  // becomes the editor's option.
  files.answers.push_back(dir.File("out.mid"));
  editor->Dispatch(cmd::kExportMidi);
  EXPECT_EQ(editor->MidiOptions().repeat, 7) << "OK takes the options";
  const std::vector<uint8_t> bytes = zym::test::ReadBytes(dir.File("out.mid"));
  ASSERT_GE(bytes.size(), 4u);
  // MThd is the tag that opens the header chunk of a Standard MIDI File.
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "MThd");
  // It carries the song itself, repeat or not: importing it gives the demo back.
  SmfFile file;
  ASSERT_TRUE(ParseMidiBytes(bytes, file));
  EXPECT_EQ(file.own.state, OwnCopy::kIntact);
  // Both songs are prepared by the same two calls before being filled, one from the MIDI file and
  // one from the song file, so their serialized bytes can be compared directly. Repeat was 7 for
  // this export, so equality also shows that the repeats did not get into the song.
  auto back = std::make_unique<SongData>();
  ClearHistory(*back);
  ResetSong(*back);
  EXPECT_TRUE(BuildSongFromSmf(file, {}, *back).Empty());
  auto demo = std::make_unique<SongData>();
  ClearHistory(*demo);
  ResetSong(*demo);
  ASSERT_TRUE(LoadSong(*demo, song));
  EXPECT_EQ(SerializeSong(*back), SerializeSong(*demo));
}

TEST_F(EditorTest, TheMidiExportNeverReplacesItsOwnSong) {
  const std::string song = dir.File("theme.zym");
  std::filesystem::copy_file(DemoSongPath(), song);
  Start(song);
  const std::vector<uint8_t> before = zym::test::ReadBytes(song);
  // The export target is the very file the song was opened from.
  files.answers.push_back(song);
  editor->Dispatch(cmd::kExportMidi);
  EXPECT_EQ(messages.shown, (std::vector<Shown>{{46, 58, MessageStyle::Plain}}));
  EXPECT_TRUE(dialogs.shown.empty()) << "refused before its options are asked";
  EXPECT_EQ(zym::test::ReadBytes(song), before);
}

TEST_F(EditorTest, QuitAsksAndCancelKeepsRunningWithNothingWritten) {
  Start(DemoSongPath());
  Edit();
  messages.Answer(MessageButton::Cancel);
  EXPECT_FALSE(editor->RequestExit());
  EXPECT_EQ(messages.shown, (std::vector<Shown>{{31, 37, MessageStyle::Question}}));
  // The test wrote no settings file itself, so its absence shows that a cancelled exit does not
  // store the settings.
  EXPECT_FALSE(std::filesystem::exists(SettingsFile()));
  editor->Dispatch(cmd::kQuit);  // answered OK
  EXPECT_TRUE(editor->Exited());
  EXPECT_TRUE(std::filesystem::exists(SettingsFile()));
}

}  // namespace
}  // namespace zym::app::test

namespace zym::app::test {
namespace {

TEST_F(EditorTest, RebuildNoteMemoryAsksAndReports) {
  Start(DemoSongPath());
  // This answers the first run only. Each run shows two messages: the confirmation, then {3, 36}
  // after Cancel or {28, 36} after OK, four in all.
  messages.Answer(MessageButton::Cancel);
  editor->Dispatch(cmd::kRebuildNoteMemory);
  editor->Dispatch(cmd::kRebuildNoteMemory);  // answered OK
  EXPECT_EQ(messages.shown, (std::vector<Shown>{{27, 41, MessageStyle::Confirm},
                                                {3, 36, MessageStyle::Plain},
                                                {27, 41, MessageStyle::Confirm},
                                                {28, 36, MessageStyle::Plain}}));
  EXPECT_TRUE(Enabled(cmd::kUndo)) << "the snapshot stays in the history";
}

TEST_F(EditorTest, ChangeResolutionRewindsTheView) {
  Start(DemoSongPath());
  const int32_t wait = editor->Song().info.wait;
  // The view is moved off step 0 first, as the rewind could not be seen otherwise.
  editor->View().SetLeftStep(32);
  editor->Dispatch(range_cmd::kStretchTwice);
  EXPECT_EQ(editor->View().left_step, 0);
  EXPECT_NE(editor->Song().info.wait, wait);
  editor->Dispatch(cmd::kUndoKey);
  EXPECT_EQ(editor->Song().info.wait, wait);
}

TEST_F(EditorTest, ZoomGraysItsEndsAndShowsItsLevel) {
  Start();
  // Ten steps out end at a note width of 4, the limit where Zoom Out is grayed; one step in
  // enables it again.
  for (int i = 0; i < 10; ++i) editor->Dispatch(cmd::kZoomOutKey);
  EXPECT_EQ(editor->View().note_width, 4);
  EXPECT_FALSE(Enabled(cmd::kZoomOut));
  EXPECT_TRUE(Enabled(cmd::kZoomIn));
  EXPECT_FALSE(editor->Window().InfoLine().isEmpty());
  editor->Dispatch(cmd::kZoomInKey);
  EXPECT_TRUE(Enabled(cmd::kZoomOut));
}

TEST_F(EditorTest, AHighlightedItemShowsItsHelpInTheInfoLine) {
  Start();
  QMenu* file = editor->Menu().TopMenus()[0];
  // Emitting the menu's signal runs the connected handler without opening the menu or moving a
  // mouse.
  Q_EMIT file->hovered(editor->Menu().ItemAction(cmd::kSaveAs));
  EXPECT_EQ(editor->Window().InfoLine().toStdString(), MessageText(81));
  Q_EMIT file->hovered(editor->Menu().ItemAction(cmd::kSave));
  // Save shows the current song's name here instead of a fixed help text.
  EXPECT_EQ(editor->Window().InfoLine().toStdString(), "Untitled");
  Q_EMIT file->aboutToHide();
  EXPECT_TRUE(editor->Window().InfoLine().isEmpty());
}

}  // namespace
}  // namespace zym::app::test

// Start-up with and without a settings file, the command line, and the exit's settings.
#include <filesystem>

#include "app/command_line.h"
#include "editor_fixture.h"

namespace zym::app::test {
namespace {

// Starting does not create the settings file: it exists only once the exit has written it, and it
// then holds the defaults.
TEST_F(EditorTest, StartsWithDefaultsWithoutASettingsFile) {
  Start();
  EXPECT_EQ(Title(), "Untitled - Zymbala 3");
  EXPECT_TRUE(editor->State().untitled);
  EXPECT_EQ(editor->View().note_width, 16);
  EXPECT_FALSE(Enabled(40282)) << "Zoom In grayed at the widest zoom";
  EXPECT_TRUE(Enabled(40283));
  EXPECT_FALSE(Enabled(40106));
  EXPECT_FALSE(Enabled(40108));
  // The check marks follow the defaults.
  EXPECT_TRUE(Checked(40121));   // Show All Tracks
  EXPECT_FALSE(Checked(40114));  // Snap Selection to Beat Grid
  EXPECT_FALSE(Checked(40289));  // Metronome
  EXPECT_FALSE(Enabled(40005)) << "Instruments is not built yet";
  EXPECT_EQ(editor->PlayerBar().MeasureText(), "0");
  EXPECT_EQ(editor->PlayerBar().StepText(), "0");

  EXPECT_FALSE(std::filesystem::exists(SettingsFile()));
  ASSERT_TRUE(editor->RequestExit());
  const IniFile ini = IniFile::Parse(ReadText(SettingsFile()));
  // The fallbacks differ from the expected values, so a key missing from the written file fails
  // here instead of passing as the default. A lone @ marks a recent slot without a song.
  EXPECT_EQ(ini.GetInt("WINDOW", "NoteWidth", 0), 16);
  EXPECT_EQ(ini.GetString("Recent", "File1", ""), "@");
  EXPECT_EQ(ini.GetInt("PLAYWINDOW", "left", -1), 280);
}

struct WidthCase {
  int stored;
  int shown;
  bool zoom_in;
  bool zoom_out;
};

// The width is held between 4 and 16: a stored 2 becomes 4 and grays zooming out, 40 becomes 16
// and grays zooming in, and 7 is kept with both directions open.
TEST_F(EditorTest, NoteWidthIsClampedAndGraysTheZoomEnds) {
  for (const WidthCase c : {WidthCase{2, 4, true, false}, WidthCase{40, 16, false, true},
                            WidthCase{7, 7, true, true}}) {
    WriteSettings("[WINDOW]\nNoteWidth=" + std::to_string(c.stored) + "\n");
    Start();
    EXPECT_EQ(editor->View().note_width, c.shown) << c.stored;
    EXPECT_EQ(Enabled(40282), c.zoom_in) << c.stored;
    EXPECT_EQ(Enabled(40283), c.zoom_out) << c.stored;
  }
}

TEST_F(EditorTest, SettingsValuesReachTheFlagsTheMenuAndTheRecentItems) {
  WriteSettings(
      "[WINDOW]\nGridMode=2\nDrawDouble=0\nMetronome=1\n[Recent]\nFile1=/music/theme.zym\n"
      "File2=@/old.zym\n");
  Start();
  EXPECT_EQ(editor->State().Get(Pref::GridMode), 2);
  EXPECT_TRUE(Checked(40114));
  EXPECT_FALSE(Checked(40121));
  EXPECT_TRUE(Checked(40289));
  EXPECT_TRUE(Enabled(40124));
  EXPECT_TRUE(editor->Menu().ItemAction(40124)->text().contains("theme.zym"));
  EXPECT_FALSE(Enabled(40125)) << "an entry starting with @ is empty";
  // A toggle of 2 stores -1, still on; the exit writes the stored value.
  editor->Dispatch(40115);
  EXPECT_EQ(editor->State().Get(Pref::GridMode), -1);
  EXPECT_TRUE(Checked(40114));
  // The toggle works as 1 minus the value: 2 gives -1, and -1 gives 2 again. Neither is 0, so the
  // check mark stays through both, and the exit writes 2.
  editor->Dispatch(40115);
  EXPECT_TRUE(Checked(40114));
  ASSERT_TRUE(editor->RequestExit());
  const IniFile ini = IniFile::Parse(ReadText(SettingsFile()));
  EXPECT_EQ(ini.GetInt("WINDOW", "GridMode", 0), 2);
  EXPECT_EQ(ini.GetString("Recent", "File1", ""), "/music/theme.zym");
}

TEST_F(EditorTest, DamagedSettingsGiveTheDefaults) {
  // The length is given because the text begins with a zero byte, where a plain C string would end
  // and leave the file empty.
  WriteSettings(std::string("\x00\xff[WINDOW\nNoteWidth=abc\n=\n[[\n", 26));
  Start();
  EXPECT_EQ(editor->View().note_width, 16);
  EXPECT_EQ(Title(), "Untitled - Zymbala 3");
}

// A leading quote drops the first and the last character, whatever the last one is; without it the
// text is kept with its spaces. Joining puts one space between arguments, which restores a song
// name split at a single space.
TEST(CommandLine, QuotesAndSpaces) {
  EXPECT_EQ(SongPathFromCommandLine(""), "");
  EXPECT_EQ(SongPathFromCommandLine("\"/m/a song.zym\""), "/m/a song.zym");
  EXPECT_EQ(SongPathFromCommandLine("/m/a song.zym"), "/m/a song.zym");
  // A quoted path with more words loses only the last character.
  EXPECT_EQ(SongPathFromCommandLine("\"/m/a.zym\" -x"), "/m/a.zym\" -");
  EXPECT_EQ(JoinArguments({"/m/a", "song.zym"}), "/m/a song.zym");
}

TEST_F(EditorTest, CommandLineSongIsLoaded) {
  Start(DemoSongPath());
  EXPECT_EQ(Title(), "demo.zym - Zymbala 3");
  EXPECT_FALSE(editor->State().untitled);
  EXPECT_GT(EventCount(0), 0);
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(EditorTest, LongCommandLinePathIsLoadedWhole) {
  // Longer than the 259 characters a name once had room for.
  std::filesystem::path deep = dir.Path();
  // Six names of 60 characters with their separators add 366 characters, so the path passes 300
  // however short the starting folder is.
  for (int i = 0; i < 6; ++i) deep /= std::string(60, static_cast<char>('a' + i));
  std::filesystem::create_directories(deep);
  const std::string path = (deep / "song.zym").string();
  ASSERT_GT(path.size(), 300u);
  std::filesystem::copy_file(DemoSongPath(), path);
  Start("\"" + path + "\"");
  EXPECT_EQ(editor->State().current_file_name, path);
  EXPECT_EQ(Title(), "song.zym - Zymbala 3");
}

TEST_F(EditorTest, CommandLineFilesThatAreNotSongs) {
  // Each stream is a temporary and closes at the end of its statement, so the contents are written
  // out before the editor opens the file.
  std::ofstream(dir.File("text.zym")) << "hello";
  std::ofstream(dir.File("bad.zym")) << "Zym-99 and then nothing";
  Start(dir.File("text.zym"));
  EXPECT_EQ(Title(), "Untitled - Zymbala 3");
  EXPECT_TRUE(messages.shown.empty()) << "no Zym magic: silently ignored";
  Start(dir.File("missing.zym"));
  EXPECT_TRUE(messages.shown.empty());
  // This file does start with the magic, so the loader takes it on and reports the failure; the
  // editor is left with an untitled song.
  Start(dir.File("bad.zym"));
  ASSERT_EQ(messages.shown.size(), 1u) << "the loader's own message";
  EXPECT_EQ(Title(), "Untitled - Zymbala 3");
  EXPECT_TRUE(editor->State().untitled);
}

}  // namespace
}  // namespace zym::app::test

// Start-up with and without a settings file, the command line, and the exit's settings.
#include <QApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPushButton>
#include <QRect>
#include <QScreen>
#include <filesystem>

#include "app/command_line.h"
#include "app/commands/command_ids.h"
#include "editor_fixture.h"
#include "view/bmp.h"
#include "view/builtin_pictures.h"

namespace zym::app::test {
namespace {

// The order matters: the running editor is checked first, then RequestExit writes the settings
// file, and the rest of the test reads that file.
TEST_F(EditorTest, StartsWithDefaultsWithoutASettingsFile) {
  Start();
  EXPECT_EQ(Title(), "Untitled - Zymbala 3");
  EXPECT_TRUE(editor->State().untitled);
  EXPECT_EQ(editor->View().note_width, 16);
  EXPECT_FALSE(Enabled(cmd::kZoomIn)) << "Zoom In grayed at the widest zoom";
  EXPECT_TRUE(Enabled(cmd::kZoomOut));
  EXPECT_FALSE(Enabled(cmd::kUndo));
  EXPECT_FALSE(Enabled(cmd::kRedo));
  // The check marks follow the defaults.
  EXPECT_TRUE(Checked(cmd::kShowAllTracks));  // Show All Tracks
  EXPECT_FALSE(Checked(cmd::kSnapToGrid));    // Snap Selection to Beat Grid
  EXPECT_FALSE(Checked(cmd::kMetronome));     // Metronome
  EXPECT_TRUE(Enabled(cmd::kInstrumentsDialog)) << "Instruments";
  EXPECT_EQ(editor->PlayerBar().MeasureText(), "0");
  EXPECT_EQ(editor->PlayerBar().StepText(), "0");

  // Start alone leaves no settings file behind. The exit has to succeed before there is anything
  // to parse, which is why that call is an ASSERT.
  EXPECT_FALSE(std::filesystem::exists(SettingsFile()));
  ASSERT_TRUE(editor->RequestExit());
  const IniFile ini = IniFile::Parse(ReadText(SettingsFile()));
  // The fallback of 0 differs from the expected 16, so a key the exit did not write cannot pass.
  EXPECT_EQ(ini.GetInt("WINDOW", "NoteWidth", 0), 16);
  // An unused recent slot is stored as @, and the empty fallback tells a missing key apart from
  // it.
  EXPECT_EQ(ini.GetString("Recent", "File1", ""), "@");
  // A first start puts the tool windows below or beside the main window, not at the old
  // defaults over the score.
  const QRect main(ini.GetInt("WINDOW", "left", -1), ini.GetInt("WINDOW", "top", -1),
                   ini.GetInt("WINDOW", "right", 0), ini.GetInt("WINDOW", "bottom", 0));
  // QRect takes its last two numbers as width and height, so the stored right and bottom act as
  // sizes: left 10 and right 500 would give a main.right() of 509.
  for (const char* tool : {"PLAYWINDOW", "TRACK", "COPYWINDOW"}) {
    EXPECT_TRUE(ini.GetInt(tool, "top", -1) > main.bottom() ||
                ini.GetInt(tool, "left", -1) > main.right())
        << tool;
    EXPECT_NE(ini.GetInt(tool, "left", -1), 280) << tool;
  }
}

// One row of the clamp test: the width in the settings file, the width the view ends up with, and
// whether each zoom command is still enabled.
struct WidthCase {
  int stored;
  int shown;
  bool zoom_in;
  bool zoom_out;
};

TEST_F(EditorTest, NoteWidthIsClampedAndGraysTheZoomEnds) {
  // The range is 4 to 16: a stored 2 is raised to 4 and leaves only Zoom In, 40 is lowered to 16
  // and leaves only Zoom Out, and 7 lies between and keeps both. Start runs again for each row so
  // that the newly written file is read.
  for (const WidthCase c : {WidthCase{2, 4, true, false}, WidthCase{40, 16, false, true},
                            WidthCase{7, 7, true, true}}) {
    WriteSettings("[WINDOW]\nNoteWidth=" + std::to_string(c.stored) + "\n");
    Start();
    EXPECT_EQ(editor->View().note_width, c.shown) << c.stored;
    EXPECT_EQ(Enabled(cmd::kZoomIn), c.zoom_in) << c.stored;
    EXPECT_EQ(Enabled(cmd::kZoomOut), c.zoom_out) << c.stored;
  }
}

TEST_F(EditorTest, SettingsValuesReachTheFlagsTheMenuAndTheRecentItems) {
  // The three switches are the reverse of a start without a file, so a check mark left at its
  // default fails the test.
  WriteSettings(
      "[WINDOW]\nGridMode=2\nDrawDouble=0\nMetronome=1\n[Recent]\nFile1=/music/theme.zym\n"
      "File2=@/old.zym\n");
  Start();
  EXPECT_EQ(editor->State().Get(Pref::GridMode), 2);
  EXPECT_TRUE(Checked(cmd::kSnapToGrid));
  EXPECT_FALSE(Checked(cmd::kShowAllTracks));
  EXPECT_TRUE(Checked(cmd::kMetronome));
  EXPECT_TRUE(Enabled(kFirstRecentCommand));
  EXPECT_TRUE(editor->Menu().ItemAction(kFirstRecentCommand)->text().contains("theme.zym"));
  EXPECT_FALSE(Enabled(kFirstRecentCommand + 1)) << "an entry starting with @ is empty";
  // A toggle of 2 stores -1, still on; the exit writes the stored value.
  editor->Dispatch(cmd::kSnapToGridKey);
  // The numbers fit a toggle of 1 minus the value: 2 becomes -1, and the second toggle turns -1
  // back into 2. Both are nonzero, so the check mark stays on throughout.
  EXPECT_EQ(editor->State().Get(Pref::GridMode), -1);
  EXPECT_TRUE(Checked(cmd::kSnapToGrid));
  editor->Dispatch(cmd::kSnapToGridKey);
  EXPECT_TRUE(Checked(cmd::kSnapToGrid));
  ASSERT_TRUE(editor->RequestExit());
  const IniFile ini = IniFile::Parse(ReadText(SettingsFile()));
  // After two toggles the value is 2 again, and it reaches the file as 2, not reduced to a plain
  // 1.
  EXPECT_EQ(ini.GetInt("WINDOW", "GridMode", 0), 2);
  EXPECT_EQ(ini.GetString("Recent", "File1", ""), "/music/theme.zym");
}

TEST_F(EditorTest, DamagedSettingsGiveTheDefaults) {
  // The length is given because the text begins with a zero byte, where a plain C string would
  // already end.
  WriteSettings(std::string("\x00\xff[WINDOW\nNoteWidth=abc\n=\n[[\n", 26));
  Start();
  // The value abc is no number, so the width is the same 16 as with no file at all.
  EXPECT_EQ(editor->View().note_width, 16);
  EXPECT_EQ(Title(), "Untitled - Zymbala 3");
}

// Two starts share this test: one with a theme directory that holds two pictures, and one with a
// path where nothing exists.
TEST_F(EditorTest, ThemeInTheSettingsGivesThePicturesAndAMissingOneIsForgotten) {
  const std::filesystem::path theme = dir.Path() / "red";
  std::filesystem::create_directories(theme);
  Surface music = BuiltinSurface("MUSIC");
  ASSERT_FALSE(music.Empty());
  // Every pixel gets the same red, so looking at one pixel is enough later on.
  for (int32_t y = 0; y < music.height; ++y)
    for (int32_t x = 0; x < music.width; ++x) music.Row(y)[x] = Rgb(0xFF0000);
  ASSERT_TRUE(WriteBmpFile((theme / "MUSIC.pbm").string(), music));
  ASSERT_TRUE(WriteBmpFile((theme / "B_PLAY.pbm").string(), music));
  // The expected picture is read back from the file, so the comparison uses the pixel values the
  // reader gives, not the ones that were written.
  Surface expected;
  ASSERT_TRUE(ReadBmpFile((theme / "MUSIC.pbm").string(), expected).ok);

  WriteSettings("[WINDOW]\nCurrentThemePath=" + theme.string() + "\n");
  Start();
  EXPECT_EQ(editor->State().theme_path, theme.string());
  EXPECT_EQ(editor->Renderer().Picture(0).Row(0)[0], expected.Row(0)[0]);
  const QImage play =
      editor->PlayerBar().Button(1002)->icon().pixmap(40, 24).toImage().convertToFormat(
          QImage::Format_RGB32);
  // The mask drops the top byte, which is not part of the colour, before comparing with pure red.
  EXPECT_EQ(play.pixel(0, 0) & 0xFFFFFF, 0xFF0000u) << "the player bar's button from the theme";

  // Nothing creates this directory. The path must be cleared in the state, the built-in picture
  // must return, and the exit must store the empty path.
  WriteSettings("[WINDOW]\nCurrentThemePath=" + (dir.Path() / "gone").string() + "\n");
  Start();
  EXPECT_EQ(editor->State().theme_path, "");
  EXPECT_EQ(editor->Renderer().Picture(0).Row(0)[0], BuiltinSurface("MUSIC").Row(0)[0]);
  ASSERT_TRUE(editor->RequestExit());
  // With "?" as the fallback, an empty result proves that the key is in the file with an empty
  // value.
  EXPECT_EQ(IniFile::Parse(ReadText(SettingsFile())).GetString("WINDOW", "CurrentThemePath", "?"),
            "");
}

TEST_F(EditorTest, AWindowSizeBeyondTheScreensIsCutToThem) {
  WriteSettings("[WINDOW]\nright=100000\nbottom=100000\n");
  Start();
  // The limit is the whole virtual desktop, which spans all screens, not the primary screen alone.
  const QSize screens = QGuiApplication::primaryScreen()->availableVirtualGeometry().size();
  EXPECT_LE(editor->Window().width(), screens.width());
  EXPECT_LE(editor->Window().height(), screens.height());
  EXPECT_FALSE(editor->Renderer().DrawnBackSurface().Empty()) << "the score still has its picture";
}

TEST(CommandLine, QuotesAndSpaces) {
  EXPECT_EQ(SongPathFromCommandLine(""), "");
  // Quotes around the whole text are removed, while a path without quotes keeps its space and is
  // still one path.
  EXPECT_EQ(SongPathFromCommandLine("\"/m/a song.zym\""), "/m/a song.zym");
  EXPECT_EQ(SongPathFromCommandLine("/m/a song.zym"), "/m/a song.zym");
  // A quoted path with more words loses only the last character.
  EXPECT_EQ(SongPathFromCommandLine("\"/m/a.zym\" -x"), "/m/a.zym\" -");
  // A path with a space that arrives as two arguments becomes one path again, joined by a single
  // space.
  EXPECT_EQ(JoinArguments({"/m/a", "song.zym"}), "/m/a song.zym");
}

// At one device pixel a score pixel the score is drawn straight into the window's buffer: no
// second full-size copy of it is made, and the window shows what the renderer draws.
TEST_F(EditorTest, ShownScoreIsDrawnIntoTheWindowWithoutABackSurface) {
  StartShown();
  editor->Dispatch(cmd::kZoomIn);
  // Lets pending paint events run, so that the window has been drawn before the renderer's
  // surfaces are checked.
  QApplication::processEvents();
  EXPECT_TRUE(editor->Renderer().BackSurface().Empty()) << "a back surface was made";
  const QImage shown =
      editor->Window().Score()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const Surface& drawn = editor->Renderer().DrawnBackSurface();
  // The drawn surface may be larger than the widget but not smaller, since the loop reads it at
  // every shown pixel.
  ASSERT_GE(drawn.width, shown.width());
  ASSERT_GE(drawn.height, shown.height());
  // Differences are counted and checked once, so a bad picture gives one failure with a total
  // instead of one for each pixel.
  int wrong = 0;
  for (int y = 0; y < shown.height(); ++y)
    for (int x = 0; x < shown.width(); ++x)
      if (shown.pixel(x, y) != drawn.At(x, y)) ++wrong;
  EXPECT_EQ(wrong, 0);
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
  // Six directory names of 60 letters, each with a separator, add 366 characters, so the path
  // passes 300 however short the temporary directory's own path is.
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
  // Each stream is a temporary that closes at the end of its statement, so the contents are on
  // disk before Start reads them.
  std::ofstream(dir.File("text.zym")) << "hello";
  std::ofstream(dir.File("bad.zym")) << "Zym-99 and then nothing";
  Start(dir.File("text.zym"));
  EXPECT_EQ(Title(), "Untitled - Zymbala 3");
  EXPECT_TRUE(messages.shown.empty()) << "no Zym magic: silently ignored";
  Start(dir.File("missing.zym"));
  EXPECT_TRUE(messages.shown.empty());
  Start(dir.File("bad.zym"));
  // The text after the Zym magic is no valid song, so this file gets a message where the two
  // before it got none. The editor still ends up with an untitled song.
  ASSERT_EQ(messages.shown.size(), 1u) << "the loader's own message";
  EXPECT_EQ(Title(), "Untitled - Zymbala 3");
  EXPECT_TRUE(editor->State().untitled);
}

}  // namespace
}  // namespace zym::app::test

namespace zym::app::test {
namespace {

// Every feature registers its own commands and none claims another's: Save and Save As are
// the autosave feature's alone, which composes the song files' save.
TEST_F(EditorTest, EveryCommandHasOneHandler) {
  Start();
  // A count of zero covers commands claimed twice; the Has checks cover the opposite case, a save
  // command that nobody handles.
  EXPECT_EQ(editor->Commands().Refused(), 0);
  EXPECT_TRUE(editor->Commands().Has(cmd::kSave));
  EXPECT_TRUE(editor->Commands().Has(cmd::kSaveAs));
}

}  // namespace
}  // namespace zym::app::test

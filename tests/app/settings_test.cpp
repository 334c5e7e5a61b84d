/*
 * Checks how settings survive between runs: ini text is parsed, looked up and written back,
 * Settings are read from and stored into it, and the places of the settings file, the themes
 * folder and the icon files are worked out from the program's path and surroundings. Tests of
 * parsing feed literal text, while those that need real files work in a TempDir of their own. The
 * reading functions take a year that ends up in the default author text, so the tests pass a fixed
 * one. One test changes the working directory and the environment of the whole process and must
 * put them back.
 */
#include <sstream>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/features/themes.h"
#include "app/ini_file.h"
#include "app/installed_files.h"
#include "app/settings.h"
#include "app/settings_path.h"
#include "core/message_table.h"
#include "support/song_fixtures.h"

namespace zym::app {
namespace {

using test::TempDir;

std::string ReadText(const std::filesystem::path& p) {
  const auto bytes = test::ReadBytes(p.string());
  return std::string(bytes.begin(), bytes.end());
}
// Copies the string by its length, so NUL bytes inside it reach the file; the damaged-file test
// depends on that.
void WriteText(const std::filesystem::path& p, const std::string& s) {
  test::WriteBytes(p.string(), std::vector<uint8_t>(s.begin(), s.end()));
}

TEST(IniFile, LooksUpLikeTheProfileFormat) {
  // The text opens with a UTF-8 byte order mark, mixes CRLF and LF line ends and puts spaces
  // around a key and its value, none of which may show up in what is looked up.
  const IniFile ini = IniFile::Parse(
      "\xEF\xBB\xBF; comment\r\n[window]\r\n NoteWidth = 8 \r\nnotewidth=9\r\n"
      "junk line\n[Recent]\nFile1=/music/a=b.zym\n[WINDOW]\nleft=3\n");
  EXPECT_EQ(ini.GetInt("WINDOW", "NoteWidth", 16), 8);  // first one wins, names ignore case
  EXPECT_EQ(ini.GetInt("WINDOW", "left", 0), 3);        // a repeated section is searched too
  // Only the first equals sign splits key from value, so a path that contains one comes back
  // whole.
  EXPECT_EQ(ini.GetString("RECENT", "file1", "@"), "/music/a=b.zym");
  EXPECT_EQ(ini.GetString("Recent", "File2", "@"), "@");
  EXPECT_FALSE(ini.Find("junk line", "x"));
}

// Leading digits are enough, so 12abc gives 12. Text that starts with no digits, an empty value
// and a number beyond 32 bits, such as 99999999999, give the default 99 and are not cut to the
// nearest limit. INT32_MIN still fits and must be read as itself.
TEST(IniFile, IntegersThatAreNotNumbersGiveTheDefault) {
  struct Case {
    const char* value;
    int32_t expected;
  };
  for (const Case& c : {Case{"12", 12},
                        {"-5", -5},
                        {"+7", 7},
                        {"12abc", 12},
                        {"abc", 99},
                        {"", 99},
                        {"99999999999", 99},
                        {"-2147483648", INT32_MIN}}) {
    const IniFile ini = IniFile::Parse(std::string("[S]\nk=") + c.value + "\n");
    EXPECT_EQ(ini.GetInt("S", "k", 99), c.expected) << c.value;
  }
}

TEST(IniFile, SetKeepsOtherLinesAndNeverStartsANewLine) {
  IniFile ini = IniFile::Parse("; mine\n[WINDOW]\nOther=1\nleft=5\n\n; tail\n[X]\ny=2\n");
  // The lookup ignores case but the line keeps its own spelling, so the result is left=7 in its
  // old place, not a second LEFT.
  ini.SetInt("window", "LEFT", 7);
  // Line breaks in a value become spaces; written as they are, this one would open a [Recent]
  // section in the file. As a new key it goes after the section's last entry, before the blank
  // line.
  ini.Set("WINDOW", "CurrentThemePath", "a\nb\r[Recent]");
  // A section that is not there yet is added at the end of the text.
  ini.Set("New", "k", "v");
  const std::string out = ini.Serialize();
  EXPECT_EQ(out,
            "; mine\n[WINDOW]\nOther=1\nleft=7\nCurrentThemePath=a b [Recent]\n\n; tail\n"
            "[X]\ny=2\n[New]\nk=v\n");
  EXPECT_EQ(IniFile::Parse(out).GetString("WINDOW", "CurrentThemePath", ""), "a b [Recent]");
}

// A line far longer than any of ours is damage: skipped, not held whole in memory.
TEST(IniFile, ReadSkipsOverLongLinesAndReadsTheRestAsParseDoes) {
  // The 5 characters of "Long=" and the line feed bring this line to exactly kMaxLineBytes, the
  // longest that must still be kept.
  const std::string at_limit(IniFile::kMaxLineBytes - 6, 'a');
  // At four times the limit, what is left after the first kMaxLineBytes is itself too long, so the
  // reader has to skip on to the line feed and must not take the rest for new lines.
  const std::string over(IniFile::kMaxLineBytes * 4, 'b');
  struct Case {
    const char* what;
    std::string text;
    std::string same_as;  // what Parse must read the same from
  };
  // The explicit length in the NUL case keeps the byte and what follows it; built from a plain C
  // string, the text would end there. In the case over the limit, B=2 must still belong to [W]
  // after the skipped line.
  const std::vector<Case> cases = {
      {"plain", "[W]\nA=1\r\nB=2", "[W]\nA=1\r\nB=2"},
      {"a NUL inside", std::string("[W]\nA=1\0x\nB=2\n", 15),
       std::string("[W]\nA=1\0x\nB=2\n", 15)},
      {"at the limit", "[W]\nLong=" + at_limit + "\nB=2\n", "[W]\nLong=" + at_limit + "\nB=2\n"},
      {"over it", "[W]\nA=1\nHuge=" + over + "\nB=2\n", "[W]\nA=1\nB=2\n"},
      {"over it at the end", "[W]\nA=1\n" + over, "[W]\nA=1\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::istringstream in(c.text);
    // Comparing the serialized texts covers comments, order and unknown lines as well as the
    // values.
    EXPECT_EQ(IniFile::Read(in).Serialize(), IniFile::Parse(c.same_as).Serialize());
  }
}

// A file that does not exist is no error to the caller: it reads like an empty one. The year
// passed in appears in the author text, and "@" marks an unused recent entry.
TEST(Settings, MissingFileGivesEveryDefault) {
  TempDir dir;
  const Settings s = LoadSettingsFile((dir.Path() / "none.ini").string(), 2026);
  EXPECT_EQ(s.note_width, 16);
  EXPECT_EQ(s.window_width, 560);
  EXPECT_EQ(s.window_height, 560);
  EXPECT_EQ(s.vpos, 33);
  EXPECT_EQ(s.track_window.left, 200);
  EXPECT_EQ(s.play_window.top, 280);
  EXPECT_EQ(s.copy_window.top, 380);
  EXPECT_EQ(s.copy_window_show, 1);
  EXPECT_EQ(s.dialog_right, 550);
  EXPECT_EQ(s.midi_repeat, 1);
  EXPECT_EQ(s.midi_author, "(C) AUTHOR xxxxx, 2026");
  EXPECT_EQ(s.midi_title, MessageText(60));
  EXPECT_EQ(s.preferences, DefaultPreferences());
  for (const std::string& r : s.recent) EXPECT_EQ(r, "@");
}

// Widths are held to 4 to 16: 2, 3 and -9 become 4 and 40 becomes 16, while 7 stays 7 and is not
// rounded to an even width.
TEST(Settings, NoteWidthIsClampedAndOddWidthsStay) {
  for (auto [stored, expected] : {std::pair{2, 4}, {3, 4}, {40, 16}, {7, 7}, {-9, 4}}) {
    const IniFile ini = IniFile::Parse("[WINDOW]\nNoteWidth=" + std::to_string(stored) + "\n");
    EXPECT_EQ(ReadSettings(ini, 2026).note_width, expected) << stored;
  }
}

TEST(Settings, DamagedFileGivesDefaultsForWhatCannotBeRead) {
  TempDir dir;
  const auto path = dir.Path() / "bad.ini";
  static const char kHead[] =
      "\0\xff[WINDOW\n=\n[]\n[WINDOW]\nNoteWidth=\x01\nright=abc\nbottom=300\n";
  // The head starts with a NUL, so its length has to come from sizeof, less the terminator; as a C
  // string it would be empty.
  std::string junk(kHead, sizeof kHead - 1);
  // Since 37 is odd, these 200 bytes are all different (0, 37, 74 and so on), and the junk is the
  // same on every run.
  for (int i = 0; i < 200; ++i) junk += static_cast<char>((i * 37) & 0xff);
  WriteText(path, junk);
  const Settings s = LoadSettingsFile(path.string(), 2026);
  // A width that is no number gives the default 16, not the lower limit 4 that a value read as 0
  // would be clamped to.
  EXPECT_EQ(s.note_width, 16);
  EXPECT_EQ(s.window_width, 560);
  // The good line after the two bad ones is still used: damage costs only the keys it touches.
  EXPECT_EQ(s.window_height, 300);
}

TEST(Settings, WritesEveryKeyAndReadsItBack) {
  TempDir dir;
  // The folder "sub" does not exist yet, so saving has to create it.
  const auto path = dir.Path() / "sub" / "zymbala.ini";
  Settings s = DefaultSettings(2026);
  s.note_width = 9;
  s.window_left = -20;
  s.window_state = 1;
  s.preferences[Index(Pref::Metronome)] = 2;
  s.preferences[Index(Pref::Autosave)] = 1;
  s.copy_window_show = 0;
  s.copy_window = {11, 12};
  s.vpos = 41;
  s.midi_title = "Song & \"Title\"";
  s.recent[0] = "/music/theme.zym";
  // Slot 0 is stored as File1 and slot 9 as File0; the slots left alone are written as "@".
  s.recent[9] = "/music/tenth.zym";
  ASSERT_TRUE(SaveSettingsFile(path.string(), s).ok);

  const std::string text = ReadText(path);
  // Keys still at their defaults, such as Repeat=1 and bottom=560, must be in the file too. The
  // search runs over the whole text, so it does not tell which section a key lies in.
  for (const char* key : {"[WINDOW]",
                          "NoteWidth=9",
                          "left=-20",
                          "WindowState=1",
                          "Metronome=2",
                          "VPOS=41",
                          "CurrentThemePath=",
                          "[TRACK]",
                          "[PLAYWINDOW]",
                          "[COPYWINDOW]",
                          "show=0",
                          "[COMMONDIALOG]",
                          "bottom=560",
                          "[STANDARD_MIDI_EXPORT]",
                          "Repeat=1",
                          "Author=(C) AUTHOR xxxxx, 2026",
                          "[INIT_PAN_VOL]",
                          "autosave=1",
                          "[Recent]",
                          "File1=/music/theme.zym",
                          "File2=@",
                          "File0=/music/tenth.zym"})
    EXPECT_NE(text.find(key), std::string::npos) << key;

  // Loading with another year shows that the author text comes from the file: a default made now
  // would end in 1999.
  const Settings back = LoadSettingsFile(path.string(), 1999);
  EXPECT_EQ(back.note_width, 9);
  EXPECT_EQ(back.window_left, -20);
  EXPECT_EQ(back.preferences, s.preferences);
  EXPECT_EQ(back.copy_window.left, 11);
  EXPECT_EQ(back.copy_window_show, 0);
  EXPECT_EQ(back.midi_title, s.midi_title);
  EXPECT_EQ(back.midi_author, s.midi_author);
  EXPECT_EQ(back.recent, s.recent);
}

TEST(Settings, RewriteKeepsForeignKeysAndLeavesNoTemporaryFile) {
  TempDir dir;
  const auto path = dir.Path() / "zymbala.ini";
  WriteText(path, "[Mine]\nkeep=yes\n[WINDOW]\nNoteWidth=5\nExtra=1\n");
  ASSERT_TRUE(SaveSettingsFile(path.string(), DefaultSettings(2026)).ok);
  const std::string text = ReadText(path);
  // Searching backwards from position 0 matches only at the very start, so this checks that the
  // old lines keep their order, with NoteWidth changed in place and Extra left behind it.
  EXPECT_EQ(text.rfind("[Mine]\nkeep=yes\n[WINDOW]\nNoteWidth=16\nExtra=1\n", 0), 0u) << text;
  // The settings file must be the one entry left, so whatever else the write made in the folder
  // has to be gone.
  int files = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.Path())) ++files;
  EXPECT_EQ(files, 1);
}

// A plain file stands where a folder would have to be, so the write fails for every user, even for
// root, whom file permissions would not stop. The failure comes back as a result with a text, and
// the file in the way keeps its content.
TEST(Settings, FailedWriteIsReportedAndChangesNothing) {
  TempDir dir;
  WriteText(dir.Path() / "plain", "x");
  const WriteResult r = SaveSettingsFile((dir.Path() / "plain" / "z.ini").string(), Settings{});
  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(r.detail.empty());
  EXPECT_EQ(ReadText(dir.Path() / "plain"), "x");
}

// A line break would be stored as a space and then name a different file, so such an entry is
// written as empty instead. An empty string and "@" both mean an unused slot and come back as "@".
TEST(Settings, RecentEntriesThatCannotBeStoredWholeAreDropped) {
  Settings s = DefaultSettings(2026);
  s.recent[0] = "/odd\nname.zym";
  s.recent[1] = "";
  IniFile ini;
  StoreSettings(s, ini);
  const Settings back = ReadSettings(ini, 2026);
  EXPECT_EQ(back.recent[0], "@");
  EXPECT_EQ(back.recent[1], "@");
  // A stored entry beginning with "@" is an empty one.
  EXPECT_EQ(ReadSettings(IniFile::Parse("[Recent]\nFile3=@old\n"), 2026).recent[2], "@");
}

TEST(Settings, LongTextsAreCutAtACharacterButPathsAreKeptWhole) {
  std::string author(254, 'a');
  // The first of these characters takes bytes 255 and 256. A cut after byte 255 would leave half
  // of it, so the text falls back to 254 bytes.
  author += "\xC3\xA9\xC3\xA9";  // two-byte characters straddling the limit
  // At 605 bytes this is far longer than the author text may be; a shortened path would name
  // another file, so it must come back whole.
  const std::string path = "/" + std::string(600, 'p') + ".zym";
  const Settings s = ReadSettings(
      IniFile::Parse("[STANDARD_MIDI_EXPORT]\nAuthor=" + author + "\n[Recent]\nFile1=" + path +
                     "\n[WINDOW]\nCurrentThemePath=" + path + "\n"),
      2026);
  EXPECT_EQ(s.midi_author, std::string(254, 'a'));
  EXPECT_EQ(s.recent[0], path);
  EXPECT_EQ(s.theme_path, path);
}

TEST(Settings, AudioExportChoicesAreWrittenAndReadBack) {
  TempDir dir;
  const auto path = dir.Path() / "zymbala.ini";
  Settings s = DefaultSettings(2026);
  ExportSettings& a = s.audio_export;
  // Container and sample type are stored together as the one word wav32f, so both have to be
  // recovered from it.
  a.container = Container::kWav;
  a.sample = SampleType::kFloat32;
  a.rate = 96000;
  a.loops = 12;
  // This and the loudness below are exact in binary, so they can be compared with plain equality
  // after the trip through text.
  a.fade_seconds = 3.5;
  a.stems = true;
  a.honour_mutes = true;
  a.seamless = true;
  a.normalise = true;
  a.loudness = -14.5;
  ASSERT_TRUE(SaveSettingsFile(path.string(), s).ok);
  const std::string text = ReadText(path);
  // The keys are searched as one block, so their order and spelling right after the section header
  // are checked as well.
  EXPECT_NE(text.find("[AUDIO_EXPORT]\nFormat=wav32f\nRate=96000\nLoops=12\nFade=3.5\nStems=1\n"
                      "Mutes=1\nSeamless=1\nNormalise=1\nLoudness=-14.5\n"),
            std::string::npos)
      << text;
  const ExportSettings back = LoadSettingsFile(path.string(), 2026).audio_export;
  EXPECT_EQ(back.container, Container::kWav);
  EXPECT_EQ(back.sample, SampleType::kFloat32);
  EXPECT_EQ(back.rate, 96000);
  EXPECT_EQ(back.loops, 12);
  EXPECT_EQ(back.fade_seconds, 3.5);
  EXPECT_TRUE(back.stems);
  EXPECT_TRUE(back.honour_mutes);
  EXPECT_TRUE(back.seamless);
  EXPECT_TRUE(back.normalise);
  EXPECT_EQ(back.loudness, -14.5);
}

TEST(Settings, BadAudioExportValuesGiveTheirDefaults) {
  const ExportSettings d;
  // Every value out of what the dialog can choose, each key falling back on its own.
  const ExportSettings bad =
      ReadSettings(IniFile::Parse("[AUDIO_EXPORT]\nFormat=flac32f\nRate=22050\nLoops=0\n"
                                  "Fade=-1\nStems=2\nMutes=yes\nSeamless=3\nNormalise=-1\n"
                                  "Loudness=5\n"),
                   2026)
          .audio_export;
  // One Format word sets both fields, so a word that is not known, like flac32f, must leave both
  // at their defaults and not take the container alone.
  EXPECT_EQ(bad.container, d.container);
  EXPECT_EQ(bad.sample, d.sample);
  EXPECT_EQ(bad.rate, d.rate);
  EXPECT_EQ(bad.loops, d.loops);
  EXPECT_EQ(bad.fade_seconds, d.fade_seconds);
  EXPECT_EQ(bad.stems, d.stems);
  EXPECT_EQ(bad.honour_mutes, d.honour_mutes);
  EXPECT_EQ(bad.seamless, d.seamless);
  EXPECT_EQ(bad.normalise, d.normalise);
  EXPECT_EQ(bad.loudness, d.loudness);

  struct Case {
    const char* text;
    Container container;
    int rate;
    int loops;
    double fade;
  };
  // The ends of the ranges belong to them: 1000 loops and a fade of 600 are kept, 1001 and 600.5
  // are not. A fade must be a number to its last character, so 2.5s is refused although an integer
  // such as 12abc would be read as 12. NaN needs a check of its own kind, since it compares false
  // with both limits and would pass a test for too small or too large.
  for (const Case& c : {
           // A rate the format does not take is not kept, even one another format takes.
           Case{"Format=opus\nRate=96000", Container::kOpus, d.rate, d.loops, 0},
           Case{"Format=mp3\nRate=44100\nLoops=1000", Container::kMp3, 44100, 1000, 0},
           Case{"Format=ogg\nLoops=1001\nFade=600", Container::kOgg, d.rate, d.loops, 600},
           Case{"Format=flac\nFade=600.5", Container::kFlac, d.rate, d.loops, 0},
           Case{"Format=wav\nFade=2.5s", Container::kWav, d.rate, d.loops, 0},
           Case{"Format=wav\nFade=nan", Container::kWav, d.rate, d.loops, 0},
       }) {
    const ExportSettings got =
        ReadSettings(IniFile::Parse(std::string("[AUDIO_EXPORT]\n") + c.text + "\n"), 2026)
            .audio_export;
    EXPECT_EQ(got.container, c.container) << c.text;
    EXPECT_EQ(got.rate, c.rate) << c.text;
    EXPECT_EQ(got.loops, c.loops) << c.text;
    EXPECT_EQ(got.fade_seconds, c.fade) << c.text;
  }
}

// An empty port counts as no choice and gives Automatic, while the word None is a choice and is
// kept. A port name may contain colons and spaces. For StepInput, x is no number and leaves it
// off.
TEST(Settings, MidiInputChoiceDefaultsToAutomaticWithoutStepInput) {
  struct Case {
    const char* text;
    std::string port;
    bool step;
  };
  const std::vector<Case> cases = {
      {"", "Automatic", false},
      {"[MIDI_INPUT]\nPort=\nStepInput=x\n", "Automatic", false},
      {"[MIDI_INPUT]\nPort=None\nStepInput=1\n", "None", true},
      {"[MIDI_INPUT]\nPort=Keys:Keys MIDI 1\n", "Keys:Keys MIDI 1", false},
  };
  for (const Case& c : cases) {
    const Settings s = ReadSettings(IniFile::Parse(c.text), 2026);
    EXPECT_EQ(s.midi_input_port, c.port) << c.text;
    EXPECT_EQ(s.midi_step_input, c.step) << c.text;
    // Storing into an empty ini and reading again shows that a default filled in on the first read
    // survives being written out as a real value.
    IniFile out;
    StoreSettings(s, out);
    const Settings back = ReadSettings(out, 2026);
    EXPECT_EQ(back.midi_input_port, c.port);
    EXPECT_EQ(back.midi_step_input, c.step);
  }
}

// A path to a folder that is gone is cleared, and an empty path stands for the built-in pictures.
// The folder is not created again.
TEST(Settings, ThemePathMustNameAFolder) {
  TempDir dir;
  Settings s;
  s.theme_path = dir.Path().string();
  DropMissingThemePath(s);
  EXPECT_EQ(s.theme_path, dir.Path().string());
  s.theme_path = (dir.Path() / "gone").string();
  DropMissingThemePath(s);
  EXPECT_EQ(s.theme_path, "");
}

// An ending of .exe in either case is replaced by .ini; any other name, even one with a dot such
// as editor.bin, gets .ini added. Without a folder the result is a bare relative name.
TEST(SettingsPath, BesideTheProgram) {
  EXPECT_EQ(PortableSettingsPath("/opt/z/editor.bin"), "/opt/z/editor.bin.ini");
  EXPECT_EQ(PortableSettingsPath("/opt/z/EDITOR.EXE"), "/opt/z/EDITOR.ini");
  EXPECT_EQ(PortableSettingsPath("/opt/z/zymbala"), "/opt/z/zymbala.ini");
  EXPECT_EQ(PortableSettingsPath(".exe"), ".ini");
}

TEST(SettingsPath, OverrideThenPortableThenConfigFolder) {
  // Each step below sets one field and leaves the earlier ones as they are, so the expected path
  // also shows which source wins over which.
  SettingsPlace place{"/opt/z/zymbala", "", "/cfg", "/home/u", false};
  EXPECT_EQ(ChooseSettingsPath(place), "/cfg/zymbala/zymbala.ini");
  // A relative configuration folder counts as unset, as the XDG base directory rules ask;
  // otherwise the file would move with the working directory.
  place.config_home = "relative";
  EXPECT_EQ(ChooseSettingsPath(place), "/home/u/.config/zymbala/zymbala.ini");
  place.portable = true;
  EXPECT_EQ(ChooseSettingsPath(place), "/opt/z/zymbala.ini");
  place.override_path = "/tmp/t.ini";
  EXPECT_EQ(ChooseSettingsPath(place), "/tmp/t.ini");
}

// Without HOME an installed program keeps no file beside itself: every later run would use it.
TEST(SettingsPath, WithoutHomeOrConfigHomeOnlyAPortableProgramHasAFile) {
  SettingsPlace place{"/usr/bin/zymbala", "", "", "", false};
  // An empty path means that there is no settings file to use, so callers have to expect it.
  EXPECT_EQ(ChooseSettingsPath(place), "");
  place.config_home = "relative";
  EXPECT_EQ(ChooseSettingsPath(place), "");
  place.portable = true;  // a zymbala.ini shipped there, or a build folder
  EXPECT_EQ(ChooseSettingsPath(place), "/usr/bin/zymbala.ini");
}

TEST(SettingsPath, DetectsAWritableProgramFolder) {
  TempDir dir;
  const auto exe = (dir.Path() / "zymbala").string();
  const SettingsPlace place = DetectSettingsPlace(exe);
  EXPECT_TRUE(place.portable);
  // Only that there is a path is checked, because the detected place may carry an override from
  // the test's own environment.
  EXPECT_EQ(ChooseSettingsPath(place).empty(), false);
}

// An installed tree under a writable prefix (root under /usr): the configuration folder,
// unless a settings file already lies beside the program.
TEST(SettingsPath, InstalledProgramIsPortableOnlyWithAFileBesideIt) {
  TempDir dir;
  std::filesystem::create_directories(dir.Path() / "bin");
  const auto exe = (dir.Path() / "bin" / "zymbala").string();
  EXPECT_TRUE(DetectSettingsPlace(exe).portable) << "a bin folder alone is no installed tree";
  // This folder next to bin is what makes the tree count as installed; the same program path was
  // portable a moment ago.
  std::filesystem::create_directories(dir.Path() / "share" / "zymbala");
  EXPECT_TRUE(IsInstalledProgram(exe));
  SettingsPlace place = DetectSettingsPlace(exe);
  EXPECT_FALSE(place.portable);
  place.override_path.clear();  // whatever the test's own environment says
  place.home = "/home/u";
  place.config_home.clear();
  EXPECT_EQ(ChooseSettingsPath(place), "/home/u/.config/zymbala/zymbala.ini");
  // An empty file is enough: being there decides, not what it holds.
  std::ofstream(exe + ".ini") << "";
  EXPECT_TRUE(DetectSettingsPlace(exe).portable);
}

// The checks here have to stay EXPECT: a failed ASSERT returns at once and skips the lines that
// restore the working directory and the environment, which later tests in this process share.
TEST(SettingsPath, ThemesIgnoreARelativeDataHomeAndAStartMakesNoFolder) {
  TempDir dir;
  // getenv gives null for an unset variable, from which a string must not be built. Unset and
  // empty both become "" here, and the end of the test unsets the variable in either case.
  const std::string old_data = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
  const std::string old_home = std::getenv("HOME") ? std::getenv("HOME") : "";
  const std::string cwd = std::filesystem::current_path().string();
  // With the working directory in the temporary folder, a relative data folder used by mistake
  // would be created there, where the check for "relative" finds it.
  std::filesystem::current_path(dir.Path());
  setenv("HOME", dir.File("home").c_str(), 1);
  setenv("XDG_DATA_HOME", "relative/data", 1);
  const ThemesLocation where = ThemesLocationOf("/usr/bin/zymbala");
  EXPECT_EQ(where.xdg_data_home, "");
  std::error_code ec;
  std::filesystem::remove(ThemesFolderFor(CurrentThemesLocation()), ec);  // only when empty
  // A themes folder that holds something survives the removal above, so whether the start created
  // one can be judged only when none was there before.
  const bool there_before = std::filesystem::exists(ThemesFolderFor(CurrentThemesLocation()));
  const std::string folder = PrepareThemesFolder();
  EXPECT_FALSE(std::filesystem::exists(dir.File("relative")));
  if (!there_before) {
    EXPECT_FALSE(std::filesystem::exists(folder)) << folder;
  }
  std::filesystem::current_path(cwd);
  setenv("HOME", old_home.c_str(), 1);
  if (old_data.empty())
    unsetenv("XDG_DATA_HOME");
  else
    setenv("XDG_DATA_HOME", old_data.c_str(), 1);
}

// Themes follow the settings: beside a portable program, never beside an installed one, even
// where its folder is writable.
TEST(SettingsPath, ThemesLieBesideOnlyAPortableProgram) {
  TempDir dir;
  std::filesystem::create_directories(dir.Path() / "bin");
  const auto exe = (dir.Path() / "bin" / "zymbala").string();
  // The location is worked out anew on each call, because the answer has to change once
  // share/zymbala appears. The data folder is fixed so that the test's environment has no say.
  auto folder = [&] {
    ThemesLocation where = ThemesLocationOf(exe);
    where.xdg_data_home = "/x/data";
    return ThemesFolderFor(where);
  };
  EXPECT_EQ(folder(), (dir.Path() / "bin" / "themes").string());
  std::filesystem::create_directories(dir.Path() / "share" / "zymbala");
  // The folder is still writable, so the move to the data folder below comes from the installed
  // tree and not from missing permission.
  EXPECT_TRUE(ThemesLocationOf(exe).exe_folder_writable);
  EXPECT_EQ(folder(), "/x/data/zymbala/themes");
}

// The window's icon files: only from an installed tree, only the sizes that are there.
TEST(SettingsPath, InstalledIconFilesComeFromThePrefixOnly) {
  TempDir dir;
  const auto prefix = dir.Path() / "usr";
  const auto exe = (prefix / "bin" / "zymbala").string();
  const auto icon = [&](const char* box) {
    return prefix / "share" / "icons" / "hicolor" / box / "apps" / "org.example.Z.png";
  };
  // The largest size is written first, yet the result must list 16 before 256. The 20x20 icon is
  // there but is not one of the sizes looked for. The content is no real picture, so the listing
  // must not depend on decoding it.
  for (const char* box : {"256x256", "16x16", "20x20"}) {
    std::filesystem::create_directories(icon(box).parent_path());
    std::ofstream(icon(box)) << "png";
  }
  std::filesystem::create_directories(prefix / "bin");
  EXPECT_TRUE(InstalledIconFiles(exe, "org.example.Z").empty())
      << "no share/zymbala: not installed";
  std::filesystem::create_directories(prefix / "share" / "zymbala");
  EXPECT_EQ(InstalledPrefix(exe), prefix.string());
  const std::vector<IconFile> files = InstalledIconFiles(exe, "org.example.Z");
  ASSERT_EQ(files.size(), 2u);
  EXPECT_EQ(files[0].size, 16);
  EXPECT_EQ(files[0].path, icon("16x16").string());
  EXPECT_EQ(files[1].size, 256);
  // The name is part of the file name, so icons of another program in the same folders are not
  // picked up.
  EXPECT_TRUE(InstalledIconFiles(exe, "org.example.Other").empty());
}

}  // namespace
}  // namespace zym::app

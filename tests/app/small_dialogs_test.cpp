// The small dialogs as the editor runs them: Memory Usage's counts, the tool windows off while
// a modal one is open, the help commands, the about sound, the themes folder and its listing,
// a theme switch reloading every picture at once, the picture-by-picture fallback of a
// damaged theme, and the help text against the command table.
#include <dirent.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/commands/command_table.h"
#include "app/features/help_text.h"
#include "app/features/small_dialogs.h"
#include "app/features/themes.h"
#include "sound/sound_resources.h"
#include "support/recording_shell.h"
#include "support/song_fixtures.h"
#include "view/bmp.h"
#include "view/builtin_pictures.h"
#include "view/picture_loader.h"

namespace zym::app {
namespace {

namespace fs = std::filesystem;

struct NoMessages final : MessagePresenter {
  MessageButton ShowMessage(int, int, MessageStyle) override { return MessageButton::Ok; }
};
// Answers each dialog with `answer` after `script` has worked on its model, and notes
// whether the tool windows were off while it was open.
struct ScriptedDialogs final : DialogPresenter {
  // Keeps a reference to the shell, so the shell must be constructed first and outlive this
  // object; the fixture declares them in that order.
  explicit ScriptedDialogs(RecordingShell& s) : shell(s) {}
  RecordingShell& shell;
  std::function<void(DialogModel&)> script;
  DialogAnswer answer = DialogAnswer::kOk;
  std::vector<std::string> shown;
  bool windows_were_off = true;

  DialogAnswer Run(DialogModel& model) override {
    shown.emplace_back(model.Name());
    // Adds up over several runs: one run with either window still enabled makes it false, and it
    // stays false until a test sets it again. It is sampled before the script runs, so the script
    // cannot affect it.
    windows_were_off = windows_were_off && !shell.player_enabled && !shell.tools_enabled;
    if (script) script(model);
    return answer;
  }
};

class SmallDialogsTest : public ::testing::Test {
 protected:
  // The built-in pictures are loaded before any command runs, so a theme test starts from a
  // complete set. Register then connects the feature's commands to the dispatcher that Ran uses.
  SmallDialogsTest() {
    renderer.CreateBackSurface(view.client_width, view.client_height);
    renderer.LoadScoreBitmaps();
    feature.Register(dispatch);
  }

  // Chooses the list entry `name` (or leaves the list without a choice for an empty name).
  void ChooseTheme(const std::string& name) {
    // Sets only the script; the choice is made later, when Ran opens the dialog, so `name` is
    // captured by value.
    dialogs.script = [name](DialogModel& model) {
      // A cast to a reference throws if another dialog's model arrives, so a wrong dialog fails
      // the test instead of being skipped.
      auto& run = dynamic_cast<ThemesRun&>(model);
      const auto& entries = run.model.Entries();
      const auto it = std::find(entries.begin(), entries.end(), name);
      // A name that is not in the list also gives -1, so a misspelt name acts as no choice.
      run.model.selected = it == entries.end() ? -1 : static_cast<int>(it - entries.begin());
    };
  }
  std::string ThemeFolder(const std::string& name) const { return (themes / name).string(); }
  // Takes the path of a real menu choice: the number is looked up in the command table and the
  // entry is handed to the dispatcher. A number missing from the table gives false.
  bool Ran(int command) {
    const auto info = Lookup(command);
    return info && dispatch.Run(*info);
  }

  test::TempDir dir;
  fs::path themes = dir.Path() / "themes";
  std::unique_ptr<SongData> song = test::NewSong();
  ScoreView view{*song};
  ScoreRenderer renderer{*song, view};
  SoundEngine engine;
  AppState state;
  RecordingShell shell;
  NoMessages messages;
  ScriptedDialogs dialogs{shell};
  ScriptedGate gate;
  EditorDialogHost host{shell, dialogs, messages, gate};
  SmallDialogs feature{{*song, engine, state, renderer, view, shell}, host, themes.string()};
  CommandDispatch dispatch;
};

TEST_F(SmallDialogsTest, MemoryUsageCountsEveryTracksRecords) {
  std::array<PoolUsage, kTrackCount> seen{};
  // Copies the counts out while the dialog is open. The script stays set, so the second run below
  // overwrites `seen` with the new counts.
  dialogs.script = [&](DialogModel& model) { seen = dynamic_cast<MemoryUsageRun&>(model).usage; };
  ASSERT_TRUE(Ran(cmd::kMemoryUsageDialog));
  for (int t = 0; t < kTrackCount; ++t) {
    EXPECT_EQ(seen[static_cast<size_t>(t)].used, 0) << t;
    EXPECT_EQ(seen[static_cast<size_t>(t)].free, int{NOTES_PER_TRACK}) << t;
  }

  // Notes and volume events both take records; a removed one gives its record back.
  for (int i = 0; i < 3; ++i) test::AppendEvent(*song, 0, i * 4, 40, 2);
  test::AppendEvent(*song, 9, 0, 255, 1, 100, 255);
  ASSERT_TRUE(Ran(cmd::kMemoryUsageDialog));
  // Three events on track 0 and one on track 9 are charged to their own tracks: track 0 has three
  // records fewer free, track 9 one fewer, and track 1 stays at 0 used.
  EXPECT_EQ(seen[0].used, 3);
  EXPECT_EQ(seen[0].free, int{NOTES_PER_TRACK} - 3);
  EXPECT_EQ(seen[9].used, 1);
  EXPECT_EQ(seen[9].free, int{NOTES_PER_TRACK} - 1);
  EXPECT_EQ(seen[1].used, 0);
  EXPECT_EQ(dialogs.shown, (std::vector<std::string>{"DLGUSED", "DLGUSED"}));
}

TEST_F(SmallDialogsTest, ModalDialogsTurnEveryToolWindowOffUntilTheyClose) {
  fs::create_directories(themes / "a");
  for (int command : {cmd::kMemoryUsageDialog, cmd::kAboutDialog, cmd::kThemesDialog}) {
    SCOPED_TRACE(command);
    // Set again for each command, because the flag only ever turns false during runs and would
    // carry one dialog's failure over to the next.
    dialogs.windows_were_off = true;
    dialogs.answer = DialogAnswer::kCancel;
    ASSERT_TRUE(Ran(command));
    EXPECT_TRUE(dialogs.windows_were_off);
    // Checked after Ran has returned, when both windows must be on again even though the dialog
    // was cancelled.
    EXPECT_TRUE(shell.player_enabled);
    EXPECT_TRUE(shell.tools_enabled);
  }
  EXPECT_EQ(dialogs.shown, (std::vector<std::string>{"DLGUSED", "DLGMEMO", "DLGTHEMES"}));
}

TEST_F(SmallDialogsTest, HelpFromTheMenuAndTheKeyShowsTheOneWindow) {
  // The menu and the key have separate command numbers, and both must end in the same shell
  // request.
  for (int number : {cmd::kHelpWindow, cmd::kHelpWindowKey}) ASSERT_TRUE(Ran(number));
  EXPECT_EQ(shell.calls, (std::vector<std::string>{"help", "help"}));
  EXPECT_TRUE(dialogs.shown.empty());  // modeless: not a modal run
  EXPECT_TRUE(shell.tools_enabled);
}

TEST_F(SmallDialogsTest, TheAboutSoundIsABuiltInRecordingTheEngineCanPlay) {
  // Looking the name up first separates a missing recording from an engine that fails to play it.
  ASSERT_TRUE(FindSoundResource(kAboutSound).has_value());
  EXPECT_TRUE(engine.PlayResourceSound(kAboutSound));
  // The icon plays it again while the box is open.
  dialogs.script = [](DialogModel& model) { dynamic_cast<AboutRun&>(model).PlaySound(); };
  // The script calls PlaySound inside this run, so the sound is requested again while the dialog
  // is still open.
  ASSERT_TRUE(Ran(cmd::kAboutDialog));
  EXPECT_EQ(dialogs.shown, (std::vector<std::string>{"DLGMEMO"}));
}

// The list is not sorted: the folders come in the order in which the system lists the
// folder's entries, as readdir gives them.
TEST_F(SmallDialogsTest, ThemesListTheDefaultFirstThenTheFoldersAsTheSystemListsThem) {
  for (const char* name : {"Night", "aqua", "Zebra", "Beach", "moon", "Coral"})
    fs::create_directories(themes / name);
  fs::create_directories(themes / "aqua" / "inner");  // only the first level counts
  test::WriteBytes((themes / "notes.txt").string(), {'x'});
  fs::create_directory_symlink(themes / "aqua", themes / "linked");
  std::vector<std::string> listed{"Zymbala 3 (default)"};
  DIR* folder = opendir(themes.c_str());
  ASSERT_NE(folder, nullptr);
  while (const dirent* entry = readdir(folder)) {
    const std::string name = entry->d_name;
    if (name != "." && name != ".." && fs::is_directory(themes / name)) listed.push_back(name);
  }
  closedir(folder);
  ASSERT_EQ(listed.size(), 8u);
  const ThemesModel model(themes.string());
  EXPECT_EQ(model.Entries(), listed);
  EXPECT_EQ(model.selected, -1);
}

TEST_F(SmallDialogsTest, TheThemesFolderIsMadeWhenMissing) {
  // None of these three levels exists, so the constructor has to create the whole chain before it
  // can list anything.
  const fs::path nested = dir.Path() / "data" / "zymbala" / "themes";
  const ThemesModel model(nested.string());
  EXPECT_TRUE(fs::is_directory(nested));
  EXPECT_EQ(model.Entries(), (std::vector<std::string>{"Zymbala 3 (default)"}));

  // "Open Theme Folder" after the folder was removed behind the dialog's back.
  dialogs.script = [&](DialogModel& model_run) {
    // Removed while the dialog is open, after the model has already made sure of the folder, so
    // OpenFolder itself has to create it again before asking the shell.
    fs::remove_all(themes);
    dynamic_cast<ThemesRun&>(model_run).OpenFolder();
  };
  dialogs.answer = DialogAnswer::kCancel;
  ASSERT_TRUE(Ran(cmd::kThemesDialog));
  EXPECT_TRUE(fs::is_directory(themes));
  // Being the only call, it also shows that the cancelled dialog reloaded no pictures.
  EXPECT_EQ(shell.calls, (std::vector<std::string>{"open " + themes.string()}));

  // A desktop that cannot open it is told on the InfoLine.
  shell.open_folder_works = false;
  // The script is still set, so the folder is removed and created once more before the shell
  // refuses to open it.
  ASSERT_TRUE(Ran(cmd::kThemesDialog));
  EXPECT_EQ(shell.info, FolderNotOpenedText(themes.string()));
}

TEST_F(SmallDialogsTest, ThemesFolderLiesBesideTheProgramOrInTheUsersData) {
  struct Case {
    ThemesLocation where;
    std::string folder;
  };
  const Case cases[] = {
      {{"/opt/zym/zymbala", true, "/x/data", "/home/u"}, "/opt/zym/themes"},
      {{"/usr/bin/zymbala", true, "/x/data", "/home/u", true}, "/x/data/zymbala/themes"},
      {{"/usr/bin/zymbala", false, "/x/data", "/home/u"}, "/x/data/zymbala/themes"},
      {{"/usr/bin/zymbala", false, "", "/home/u"}, "/home/u/.local/share/zymbala/themes"},
      {{"", true, "", "/home/u"}, "/home/u/.local/share/zymbala/themes"},
      {{"", false, "", ""}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ThemesFolderFor(c.where), c.folder) << c.where.exe_path;
}

TEST_F(SmallDialogsTest, ChoosingAThemeSetsThePathAndReloadsEveryPictureAtOnce) {
  fs::create_directories(themes / "Night");
  // The picture has the size the renderer expects, since another size would be refused and
  // replaced by the built-in one.
  const Surface note(kNoteWidth, kNoteHeight, Rgb(0x123456));
  ASSERT_TRUE(WriteBmpFile(ThemePicturePath(ThemeFolder("Night"), "NOTE"), note));
  ChooseTheme("Night");
  ASSERT_TRUE(Ran(cmd::kThemesDialog));
  EXPECT_EQ(state.theme_path, ThemeFolder("Night"));
  EXPECT_EQ(renderer.theme_path, ThemeFolder("Night"));
  EXPECT_EQ(renderer.Picture(kNoteSlot).pixels,
            LoadScorePicture(ThemeFolder("Night"), "NOTE").picture.pixels);
  // Needed beside the check above: if the loader had fallen back to the built-in picture, both
  // sides there would be equal and the theme would seem to work.
  EXPECT_NE(renderer.Picture(kNoteSlot).pixels, BuiltinSurface("NOTE").pixels);
  // The whole sequence is compared: the tool windows get the path, the score is repainted, and an
  // empty text goes to the InfoLine because no picture had a problem.
  EXPECT_EQ(shell.calls,
            (std::vector<std::string>{"pictures " + ThemeFolder("Night"), "repaint", "info "}));

  // Back to the built-in pictures: an empty path, so the settings keep an empty one.
  shell.calls.clear();
  ChooseTheme("Zymbala 3 (default)");
  ASSERT_TRUE(Ran(cmd::kThemesDialog));
  EXPECT_EQ(state.theme_path, "");
  EXPECT_EQ(renderer.theme_path, "");
  EXPECT_EQ(renderer.Picture(kNoteSlot).pixels, BuiltinSurface("NOTE").pixels);
  // Nothing follows "pictures " because the path passed on is empty, which selects the built-in
  // set.
  EXPECT_EQ(shell.calls, (std::vector<std::string>{"pictures ", "repaint", "info "}));
}

TEST_F(SmallDialogsTest, OkKeepsThePathEmptyOrNamingAnExistingFolder) {
  fs::create_directories(themes / "Night");
  fs::create_directories(themes / "Gone");
  struct Case {
    const char* name;
    std::string chosen;  // "" leaves the list without a choice
    std::string before;  // the theme path in use
    bool remove_chosen;  // the folder goes while the dialog is open
    DialogAnswer answer;
    std::string after;
    bool reloaded;
  };
  const std::string night = ThemeFolder("Night");
  // The pictures are reloaded only where the path changes. With Night in use, choosing Gone while
  // its folder disappears ends with an empty path, not with Night again; with no choice, a path
  // that still exists is left alone and a vanished one is emptied.
  const Case cases[] = {
      {"cancel changes nothing", "Night", "", false, DialogAnswer::kCancel, "", false},
      {"a folder deleted meanwhile", "Gone", night, true, DialogAnswer::kOk, "", true},
      {"no choice keeps a good path", "", night, false, DialogAnswer::kOk, night, false},
      {"no choice drops a vanished path", "", "/no/such/theme", false, DialogAnswer::kOk, "", true},
      {"no choice without a theme", "", "", false, DialogAnswer::kOk, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both copies of the path are set directly, without loading pictures, so that state and
    // renderer agree before the dialog opens.
    state.theme_path = renderer.theme_path = c.before;
    shell.calls.clear();
    dialogs.answer = c.answer;
    const std::string chosen = c.chosen;
    const bool remove = c.remove_chosen;
    // With an empty name this is the themes folder itself. A case must therefore not combine an
    // empty choice with `remove_chosen`, or every theme folder would be deleted for the cases
    // after it.
    const fs::path folder = themes / chosen;
    dialogs.script = [chosen, remove, folder](DialogModel& model) {
      auto& run = dynamic_cast<ThemesRun&>(model);
      const auto& entries = run.model.Entries();
      const auto it = std::find(entries.begin(), entries.end(), chosen);
      run.model.selected = it == entries.end() ? -1 : static_cast<int>(it - entries.begin());
      // The folder goes after the choice is made, so the entry is still selected but no longer
      // names anything when Ok is handled.
      if (remove) fs::remove_all(folder);
    };
    ASSERT_TRUE(Ran(cmd::kThemesDialog));
    EXPECT_EQ(state.theme_path, c.after);
    EXPECT_EQ(renderer.theme_path, c.after);
    // Any recorded call counts as a reload, so the unchanged cases must not even send an empty
    // info text.
    EXPECT_EQ(!shell.calls.empty(), c.reloaded);
  }
}

TEST_F(SmallDialogsTest, ADamagedThemeFallsBackPictureByPicture) {
  const std::string night = ThemeFolder("Night");
  fs::create_directories(night);
  // Starts with the BMP signature but stops after six bytes, well short of the 14-byte file
  // header, so reading it must fail.
  test::WriteBytes(ThemePicturePath(night, "MUSIC"), {'B', 'M', 0, 1, 2, 3});  // damaged
  // A valid BMP whose 10 x 10 size is wrong for this picture, so it is readable and still not
  // used.
  ASSERT_TRUE(WriteBmpFile(ThemePicturePath(night, "NUMBER"), Surface(10, 10, Rgb(0xFF0000))));
  ASSERT_TRUE(WriteBmpFile(ThemePicturePath(night, "NOTE"),
                           Surface(kNoteWidth, kNoteHeight, Rgb(0x00FF00))));
  // PAN.pbm is not there: that is no problem, the built-in one is the theme's choice.
  ChooseTheme("Night");
  ASSERT_TRUE(Ran(cmd::kThemesDialog));
  // The theme stays chosen although two of its pictures cannot be used; the fallback is decided
  // for each picture, not for the folder.
  EXPECT_EQ(state.theme_path, night);
  EXPECT_EQ(renderer.Picture(kMusicSlot).pixels, BuiltinSurface("MUSIC").pixels);
  EXPECT_EQ(renderer.Picture(kNumberSlot).pixels, BuiltinSurface("NUMBER").pixels);
  EXPECT_EQ(renderer.Picture(kPanSlot).pixels, BuiltinSurface("PAN").pixels);
  EXPECT_EQ(renderer.Picture(kNoteSlot).pixels, LoadScorePicture(night, "NOTE").picture.pixels);
  EXPECT_NE(renderer.Picture(kNoteSlot).pixels, BuiltinSurface("NOTE").pixels);
  // The InfoLine names the two files that were not used, and only those.
  EXPECT_NE(shell.info.find("MUSIC.pbm"), std::string::npos) << shell.info;
  EXPECT_NE(shell.info.find("NUMBER.pbm (wrong size)"), std::string::npos) << shell.info;
  EXPECT_EQ(shell.info.find("NOTE.pbm"), std::string::npos) << shell.info;
  EXPECT_EQ(shell.info.find("PAN.pbm"), std::string::npos) << shell.info;
}

// The help text's words, with the punctuation that follows a key name in a sentence removed.
std::set<std::string> HelpTokens() {
  std::set<std::string> tokens;
  const std::string_view text = HelpText();
  // `i` marks the start of a word and `j` the blank after it. Both move on together, so each pass
  // takes one word, and blanks at the end of the text give an empty word that is not inserted.
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    size_t j = i;
    while (j < text.size() && !std::isspace(static_cast<unsigned char>(text[j]))) ++j;
    std::string token(text.substr(i, j - i));
    // Runs until none of these marks is left at the end, then the opening brackets go: "(F5),"
    // becomes "(F5" and then "F5". A full stop is not removed, so the help text must not put one
    // straight after a key name that the tests look for.
    while (!token.empty() && (token.back() == ',' || token.back() == ')' || token.back() == ':'))
      token.pop_back();
    while (!token.empty() && token.front() == '(') token.erase(0, 1);
    if (!token.empty()) tokens.insert(token);
    i = j;
  }
  return tokens;
}

TEST(HelpText, NamesEveryKeyOfTheMenusAndEveryKeyThatActs) {
  const std::set<std::string> tokens = HelpTokens();
  for (const MenuEntry& e : MenuTable()) {
    if (e.key.empty()) continue;
    EXPECT_TRUE(tokens.count(std::string(e.key))) << e.key << " " << e.text;
  }
  for (const KeyCommand& k : KeyCommandTable()) {
    // Keys taken only so that they do nothing (Space, Shift with the keypad) need no word.
    if (k.does_nothing) continue;
    EXPECT_TRUE(tokens.count(k.key)) << k.key;
  }
  for (const char* key : {"F5", "Num+0", "Tab", "Shift"}) EXPECT_TRUE(tokens.count(key)) << key;
}

TEST(HelpText, CoversTheFileTypesAndIsPlainText) {
  // These names are searched for as plain text, since an entry such as "Zymbala 3 (default)" holds
  // blanks and would be split into several words.
  const std::string_view text = HelpText();
  for (const char* word : {".zym", ".mid", ".pvi", ".pbm", "Themes...", "Zymbala 3 (default)",
                           "MUSIC.pbm", "NOTE.pbm", "NUMBER.pbm", "PAN.pbm"})
    EXPECT_NE(text.find(word), std::string_view::npos) << word;
  // Line feeds alone, no tabs (the window lines the tables up with spaces), and plain ASCII.
  EXPECT_EQ(text.find('\r'), std::string_view::npos);
  EXPECT_EQ(text.find('\t'), std::string_view::npos);
  EXPECT_TRUE(std::all_of(text.begin(), text.end(),
                          [](char c) { return static_cast<unsigned char>(c) < 128; }));
  size_t longest = 0, start = 0;
  // Each line's length is the distance from its start to its line feed: feeds at 5 and 12 give
  // lengths of 5 and 6, as the second line starts at 6.
  for (size_t nl = text.find('\n'); nl != std::string_view::npos; nl = text.find('\n', start)) {
    longest = std::max(longest, nl - start);
    start = nl + 1;
  }
  EXPECT_LE(longest, 92u);  // fits the window's smallest width in a fixed font
}

TEST(HelpText, CoversWhatTheSeedsHelpDidNotAndNothingAPreferenceMakesUntrue) {
  const std::string_view text = HelpText();
  for (const char* word :
       {"Export > Audio File", "sample rate", "fade-out", "one file per track", "Import MIDI",
        "MIDI Input", "Step Input", "step cursor", "(minus", "(equals)", "(backslash)",
        "Edit While Playing", "autosave", "F6", "F10", "A4 is 440 Hz"})
    EXPECT_NE(text.find(word), std::string_view::npos) << word;
  // Step Input writes notes from the keyboard; Edit While Playing edits during playback.
  for (const char* untrue : {"never changes the song", "the song cannot be changed:"})
    EXPECT_EQ(text.find(untrue), std::string_view::npos) << untrue;
}

}  // namespace
}  // namespace zym::app

// The song dialogs from the editor: what opens them (menu, key, track bar), what they change,
// that each change is one undo step and that the tool windows are off while they are open.
#include <QPushButton>
#include <QTest>
#include <array>
#include <filesystem>

#include "app/features/small_dialogs.h"
#include "app/features/song_properties.h"
#include "dialog_models/song_properties_model.h"
#include "editor_fixture.h"

namespace zym::app::test {
namespace {

TEST_F(EditorTest, SongPropertiesSetTheWaitAsOneUndoStep) {
  Start(DemoSongPath());
  const int wait = editor->Song().info.wait;
  bool tools_enabled_inside = true;
  dialogs.edit = [&](DialogModel& model) {
    auto& run = dynamic_cast<SongPropertiesRun&>(model);
    tools_enabled_inside = editor->TrackBar().isEnabled() || editor->PlayerBar().isEnabled() ||
                           editor->EditToolbar().isEnabled();
    run.model.SetField(song_properties_ids::kWait, "200");
    EXPECT_TRUE(run.PressOk());
  };
  editor->Dispatch(cmd::kSongPropertiesKey);  // F2
  EXPECT_EQ(dialogs.shown, (std::vector<std::string>{"DLGSETTING"}));
  EXPECT_FALSE(tools_enabled_inside);
  EXPECT_TRUE(editor->TrackBar().isEnabled());
  EXPECT_EQ(editor->Song().info.wait, 200);
  EXPECT_EQ(editor->TrackBar().WaitText(), "200");
  EXPECT_EQ(Title(), "demo.zym* - Zymbala 3");
  editor->Dispatch(cmd::kUndoKey);
  EXPECT_EQ(editor->Song().info.wait, wait);
  EXPECT_EQ(editor->TrackBar().WaitText(), QString::number(wait));
}

// OK's last step clears the edit toolbar's information text and nothing else: the selection
// and its description on the message line stay.
TEST_F(EditorTest, SongPropertiesOkClearsOnlyTheInfoLine) {
  Start(DemoSongPath());
  editor->Dispatch(cmd::kFirstKeypadMeasure + 4);  // keypad 2: two measures of the current track
  ASSERT_TRUE(editor->CurrentSelection().Active());
  const QString described = editor->EditToolbar().MessageLineText();
  ASSERT_FALSE(described.isEmpty());
  editor->Window().SetInfoLine("zoom");  // the toolbar is not shown: the window has the line
  ASSERT_EQ(editor->InfoLineText(), "zoom");
  dialogs.edit = [](DialogModel& model) {
    auto& run = dynamic_cast<SongPropertiesRun&>(model);
    run.model.SetField(song_properties_ids::kWait, "150");
    EXPECT_TRUE(run.PressOk());
  };
  editor->Dispatch(cmd::kSongPropertiesDialog);
  EXPECT_EQ(editor->Song().info.wait, 150);
  EXPECT_TRUE(editor->CurrentSelection().Active());
  EXPECT_EQ(editor->CurrentSelection().first_step, 0);
  EXPECT_EQ(editor->CurrentSelection().last_step, 31);
  EXPECT_EQ(editor->EditToolbar().MessageLineText(), described);
  EXPECT_EQ(editor->InfoLineText(), "");
}

TEST_F(EditorTest, ACancelledSongDialogChangesNothing) {
  Start(DemoSongPath());
  const SongInfo before = editor->Song().info;
  dialogs.edit = [](DialogModel& model) {
    dynamic_cast<SongPropertiesRun&>(model).model.SetField(song_properties_ids::kWait, "300");
  };
  dialogs.answers.push_back(DialogAnswer::kCancel);
  editor->Dispatch(cmd::kSongPropertiesDialog);
  EXPECT_EQ(editor->Song().info, before);
  EXPECT_FALSE(Enabled(cmd::kUndo));
}

TEST_F(EditorTest, TheSmallDialogsOpenFromTheirItems) {
  Start(DemoSongPath());
  for (int command : {cmd::kMemoryUsageDialog, cmd::kAboutDialog, cmd::kThemesDialog})
    EXPECT_TRUE(Enabled(command)) << command;
  std::array<PoolUsage, kTrackCount> usage{};
  dialogs.edit = [&](DialogModel& model) {
    if (auto* run = dynamic_cast<MemoryUsageRun*>(&model)) usage = run->usage;
  };
  editor->Dispatch(cmd::kMemoryUsageDialog);
  editor->Dispatch(cmd::kAboutDialog);
  EXPECT_EQ(dialogs.shown, (std::vector<std::string>{"DLGUSED", "DLGMEMO"}));
  EXPECT_EQ(usage[0].used, EventCount(0));
  EXPECT_EQ(usage[0].used + usage[0].free, NOTES_PER_TRACK);

  // Themes: the built-in pictures stay when "Zymbala 3 (default)" is chosen.
  dialogs.edit = [](DialogModel& model) {
    auto& run = dynamic_cast<ThemesRun&>(model);
    ASSERT_FALSE(run.model.Entries().empty());
    EXPECT_EQ(run.model.Entries().front(), "Zymbala 3 (default)");
    run.model.selected = 0;
  };
  editor->Dispatch(cmd::kThemesDialog);
  EXPECT_TRUE(editor->State().theme_path.empty());
}

// With "Auto Load/Save .pvi File" on, a save writes the defaults beside the song and a load
// reads them back; F3 opens the dialog that edits them.
TEST_F(EditorTest, DefaultPanVolumeTravelsBesideTheSong) {
  const std::string song = dir.File("theme.zym");
  std::filesystem::copy_file(DemoSongPath(), song);
  Start(song);
  editor->Dispatch(cmd::kAutoPviFile);  // the preference on
  ASSERT_TRUE(editor->State().IsOn(Pref::Autosave));
  editor->Song().default_volume[3] = 77;
  editor->Dispatch(cmd::kSaveKey);  // Ctrl+S
  ASSERT_TRUE(std::filesystem::exists(dir.File("theme.pvi")));

  editor->Song().default_volume[3] = 200;
  files.answers.push_back(song);
  editor->Dispatch(cmd::kOpenKey);  // Ctrl+O, the same song again
  EXPECT_EQ(editor->Song().default_volume[3], 77);

  editor->Dispatch(cmd::kDefaultPanVolumeKey);  // F3
  ASSERT_FALSE(dialogs.shown.empty());
  EXPECT_EQ(dialogs.shown.back(), "DLGDEFAULT");
}

TEST_F(EditorTest, HelpIsOneWindowShownAgainAndAgain) {
  Start();
  editor->Dispatch(cmd::kHelpWindow);
  auto* help = editor->Window().findChild<QWidget*>("DLGHELP");
  ASSERT_NE(help, nullptr);
  EXPECT_TRUE(help->isVisible());
  EXPECT_FALSE(help->isModal());
  help->hide();
  editor->Dispatch(cmd::kHelpWindowKey);  // Ctrl+Alt+H
  EXPECT_TRUE(help->isVisible());
  EXPECT_EQ(editor->Window().findChildren<QWidget*>("DLGHELP").size(), 1);
}

}  // namespace
}  // namespace zym::app::test

// The Default Pan/Volume feature: its two command numbers, the tool windows off while the
// dialog runs, its messages, and the automatic .pvi file after a song load or save, which
// follows the preference and never shows a message.
#include "app/features/default_pan_volume.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/recording_messages.h"
#include "support/song_fixtures.h"

namespace zym::app {
namespace {

// The windows: records the enabling of the tool windows; everything else does nothing.
struct QuietShell : Shell {
  std::vector<std::string> calls;
  void SetGrayed(int, bool) override {}
  void SetMenusEnabled(bool) override {}
  void ShowRecent(const RecentFileList&) override {}
  void ShowInfo(const std::string&) override {}
  void ShowMessageLine(const std::string&) override {}
  void ShowIndicators(std::string_view, std::string_view, std::string_view) override {}
  void ShowEditToolbar(bool) override {}
  void RepaintScore(int32_t, int32_t, int32_t, int32_t) override {}
  void FocusScore() override {}
  void RaiseMainWindow() override {}
  void SetAcceptDrops(bool) override {}
  std::string PlayerMeasureText() const override { return "0"; }
  void SetPlayerBarEnabled(bool on) override { calls.push_back(on ? "player on" : "player off"); }
  void SetToolWindowsEnabled(bool on) override { calls.push_back(on ? "tools on" : "tools off"); }
  void LoadToolWindowPictures(const std::string&) override {}
  bool OpenFolder(const std::string&) override { return false; }
  void ShowHelpWindow() override {}
  void ShowPlayerPosition(int32_t, int32_t) override {}
  void ShowWait(int) override {}
  void ShowTrackName(char) override {}
  void ShowMuteBoxes(const std::array<bool, kTrackCount>&) override {}
  void ShowTitle(const std::string&) override {}
  void SetChecked(int, bool) override {}
  void SetScrollRange(ScrollBarKind, int32_t, int32_t) override {}
  void SetScrollPosition(ScrollBarKind, int32_t) override {}
  void SetPlaybackTimer(bool) override {}
  PointerState ReadPointer() const override { return {}; }
};

struct NoSongFiles : FileChooser {
  std::optional<std::string> ChooseSongToOpen(int) override { return std::nullopt; }
  std::optional<std::string> ChooseSongToSave(int, const std::string&) override {
    return std::nullopt;
  }
  std::optional<std::string> ChooseMidiTarget(int, const std::string&) override {
    return std::nullopt;
  }
};

struct ScriptedPvi : PviChooser {
  std::optional<std::string> answer;
  std::optional<std::string> ChoosePviToOpen(int, const std::string&) override { return answer; }
  std::optional<std::string> ChoosePviToSave(int, const std::string&) override { return answer; }
  bool ConfirmCreate(const std::string&) override { return true; }
};

// Plays the user's part in the dialog, as the Qt window would call the model.
struct ScriptedDialogs : DialogPresenter {
  std::function<DialogAnswer(DefaultPanVolumeRun&)> script;
  std::vector<std::string> names;
  DialogAnswer Run(DialogModel& model) override {
    names.emplace_back(model.Name());
    auto* run = dynamic_cast<DefaultPanVolumeRun*>(&model);
    return run && script ? script(*run) : DialogAnswer::kCancel;
  }
};

class DefaultPanVolumeFeature : public ::testing::Test {
 protected:
  void Notify(DefaultPanVolumeRun& run, const PanVolumeNotice& n) { run.ShowNotice(n); }

  test::TempDir dir;
  std::unique_ptr<SongData> song = test::NewSong();
  ScoreView view{*song};
  ScoreRenderer renderer{*song, view};
  Selection selection;
  SoundEngine engine;
  AppState state;
  RecentFileList recent;
  MidiExportOptions midi;
  QuietShell shell;
  RecordingMessages messages;
  NoSongFiles files;
  ScriptedDialogs dialogs;
  EditorParts parts{*song,  view, renderer, selection, engine, state,
                    recent, midi, shell,    messages,  files,  dialogs};
  ScriptedPvi pvi;
  DefaultPanVolume feature{parts, pvi};
};

TEST_F(DefaultPanVolumeFeature, BothCommandNumbersOpenTheDialogWithTheToolWindowsOff) {
  CommandDispatch dispatch;
  feature.Register(dispatch);
  std::vector<std::string> during;
  dialogs.script = [&](DefaultPanVolumeRun& run) {
    during = shell.calls;
    run.model.SetField(PanFieldId(4), "11");
    EXPECT_TRUE(run.model.Ok().stored);
    return DialogAnswer::kOk;
  };
  for (const int number : {40020, 40045}) {
    shell.calls.clear();
    ASSERT_TRUE(dispatch.Run(*Lookup(number)));
    EXPECT_EQ(during, (std::vector<std::string>{"player off", "tools off"}));
    EXPECT_EQ(shell.calls,
              (std::vector<std::string>{"player off", "tools off", "tools on", "player on"}));
  }
  EXPECT_EQ(dialogs.names, (std::vector<std::string>{"DLGDEFAULT", "DLGDEFAULT"}));
  EXPECT_EQ(song->default_pan[4], 11);
  EXPECT_FALSE(state.modified) << "the defaults are not part of the song file";
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(DefaultPanVolumeFeature, TheDialogsFileErrorsAndRangeErrorsAreShownAsPlainBoxes) {
  const std::string bad = dir.File("bad.pvi");
  test::WriteBytes(bad, {'1', '3', ' ', '2', '0', '0'});
  pvi.answer = bad;
  dialogs.script = [&](DefaultPanVolumeRun& run) {
    Notify(run, run.model.Load(run.chooser));
    run.model.SetField(VolumeFieldId(0), "255");
    Notify(run, run.model.Ok());
    return DialogAnswer::kCancel;
  };
  feature.Open();
  EXPECT_EQ(messages.shown, (std::vector<RecordingMessages::Shown>{{46, 58, MessageStyle::Plain},
                                                                   {43, 23, MessageStyle::Plain}}));
  EXPECT_EQ(DefaultsOf(*song), ResetPanVolume());
}

TEST_F(DefaultPanVolumeFeature, TheDialogOffersTheSongsPviName) {
  state.current_file_name = dir.File("theme.zym");
  state.untitled = false;
  std::string offered;
  dialogs.script = [&](DefaultPanVolumeRun& run) {
    offered = run.model.OfferedFileName();
    return DialogAnswer::kCancel;
  };
  feature.Open();
  EXPECT_EQ(offered, dir.File("theme.pvi"));
}

TEST_F(DefaultPanVolumeFeature, TheAutomaticFileFollowsThePreferenceSilently) {
  const std::string song_path = dir.File("theme.zym");
  const std::string pvi_path = dir.File("theme.pvi");
  PviValues values = ResetPanVolume();
  values.pan[2] = 1;
  values.volume[9] = 33;
  ASSERT_TRUE(StoreDefaults(*song, values));

  // Off: nothing is written or read.
  EXPECT_FALSE(feature.SongFileSaved(song_path));
  EXPECT_FALSE(std::filesystem::exists(pvi_path));
  ASSERT_EQ(WritePviFile(pvi_path, ResetPanVolume()), PviStatus::kOk);
  EXPECT_FALSE(feature.SongFileLoaded(song_path));
  EXPECT_EQ(DefaultsOf(*song), values);

  // On (any value but 0): written after a save, read after a load.
  state.SetPreference(Pref::Autosave, 2);
  EXPECT_TRUE(feature.SongFileSaved(song_path));
  ASSERT_TRUE(StoreDefaults(*song, ResetPanVolume()));
  EXPECT_TRUE(feature.SongFileLoaded(song_path));
  EXPECT_EQ(DefaultsOf(*song), values);

  // A damaged file or none at all: the defaults stay and no box is shown.
  test::WriteBytes(pvi_path, {'6', ' ', '3', '0', '0'});
  EXPECT_FALSE(feature.SongFileLoaded(song_path));
  EXPECT_FALSE(feature.SongFileLoaded(dir.File("other.zym")));
  EXPECT_EQ(DefaultsOf(*song), values);
  EXPECT_TRUE(messages.shown.empty());
}

}  // namespace
}  // namespace zym::app

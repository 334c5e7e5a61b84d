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
#include "support/recording_shell.h"
#include "support/song_fixtures.h"

namespace zym::app {
namespace {

// Runs the feature against fakes for the shell, the messages, the gate, the file chooser and the
// dialog itself. A command number or feature.Open() goes through the EditorDialogHost to the
// presenter, which hands the run to the test's script; the script edits run.model and returns the
// answer a user would give. Effects are read back from the song's defaults, the window calls and
// the recorded messages. The song load and save hooks are called directly and depend on the
// preference in the shared AppState.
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
    // A model of another type casts to null, and a test may leave the script empty; both end as a
    // cancel, because calling an empty std::function would throw.
    auto* run = dynamic_cast<DefaultPanVolumeRun*>(&model);
    return run && script ? script(*run) : DialogAnswer::kCancel;
  }
};

class DefaultPanVolumeFeature : public ::testing::Test {
 protected:
  void Notify(DefaultPanVolumeRun& run, const PanVolumeNotice& n) { run.ShowNotice(n); }

  test::TempDir dir;
  std::unique_ptr<SongData> song = test::NewSong();
  AppState state;
  RecordingShell shell;
  RecordingMessages messages;
  ScriptedDialogs dialogs;
  ScriptedGate gate;
  EditorDialogHost host{shell, dialogs, messages, gate};
  ScriptedPvi pvi;
  // Members are built in the order written: the host is given the four fakes above it, and the
  // feature dereferences song and takes the host, so this one must stay last.
  DefaultPanVolume feature{*song, state, messages, host, pvi};
};

TEST_F(DefaultPanVolumeFeature, BothCommandNumbersOpenTheDialogWithTheToolWindowsOff) {
  CommandDispatch dispatch;
  feature.Register(dispatch);
  std::vector<std::string> during;
  dialogs.script = [&](DefaultPanVolumeRun& run) {
    during = shell.windows;
    run.model.SetField(PanFieldId(4), "11");
    EXPECT_TRUE(run.model.Ok().stored);
    return DialogAnswer::kOk;
  };
  for (const int number : {40020, 40045}) {
    // Cleared for each number, so the four calls below belong to one dialog; the windows come back
    // in reverse order.
    shell.windows.clear();
    ASSERT_TRUE(dispatch.Run(*Lookup(number)));
    EXPECT_EQ(during, (std::vector<std::string>{"player off", "tools off"}));
    EXPECT_EQ(shell.windows,
              (std::vector<std::string>{"player off", "tools off", "tools on", "player on"}));
  }
  EXPECT_EQ(dialogs.names, (std::vector<std::string>{"DLGDEFAULT", "DLGDEFAULT"}));
  EXPECT_EQ(song->default_pan[4], 11);
  EXPECT_FALSE(state.modified) << "the defaults are not part of the song file";
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(DefaultPanVolumeFeature, DuringPlaybackTheDialogDoesNotOpen) {
  gate.playing = true;
  feature.Open();
  EXPECT_TRUE(dialogs.names.empty()) << "the song must not change under the sequencer";
  // No off call either: a refused dialog leaves the tool windows alone.
  EXPECT_TRUE(shell.windows.empty());
}

TEST_F(DefaultPanVolumeFeature, TheDialogsFileErrorsAndRangeErrorsAreShownAsPlainBoxes) {
  const std::string bad = dir.File("bad.pvi");
  test::WriteBytes(bad, {'1', '3', ' ', '2', '0', '0'});
  pvi.answer = bad;
  dialogs.script = [&](DefaultPanVolumeRun& run) {
    // The boxes are compared in order: 46 comes from loading the file, 43 from pressing OK with
    // 255 in a volume field.
    Notify(run, run.model.Load(run.chooser));
    run.model.SetField(VolumeFieldId(0), "255");
    Notify(run, run.model.Ok());
    return DialogAnswer::kCancel;
  };
  feature.Open();
  EXPECT_EQ(messages.shown, (std::vector<RecordingMessages::Shown>{{46, 58, MessageStyle::Plain},
                                                                   {43, 23, MessageStyle::Plain}}));
  // Neither the failed load nor the refused OK reached the song, which still holds the reset
  // defaults.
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
  // A readable file with other values lies ready: if the load took it despite the preference, the
  // song would hold the reset values and the next comparison would fail.
  ASSERT_EQ(WritePviFile(pvi_path, ResetPanVolume()), PviStatus::kOk);
  EXPECT_FALSE(feature.SongFileLoaded(song_path));
  EXPECT_EQ(DefaultsOf(*song), values);

  // On (any value but 0): written after a save, read after a load.
  state.SetPreference(Pref::Autosave, 2);
  EXPECT_TRUE(feature.SongFileSaved(song_path));
  // The song is set back first, so the values can only return by way of the file, which also shows
  // that the save replaced the reset values written above.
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

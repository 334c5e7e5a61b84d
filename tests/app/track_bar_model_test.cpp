// The track bar's model: choosing the current track, the mute boxes and their flags, solo, the
// group buttons, and the focus going back to the main window after every action.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/features/track_bar_model.h"
#include "support/song_fixtures.h"

namespace zym::app {
namespace {

// Records each call as text, e.g. "preview 3 36 1000 80".
struct RecordingHost : TrackBarHost {
  // Set by the tests to act as the transport; the model learns of it through IsPlaying.
  bool playing = false;
  std::vector<std::string> calls;
  MuteBoxes shown{};
  int shown_count = 0;

  static std::string N(int v) { return std::to_string(v); }
  bool IsPlaying() const override { return playing; }
  void PreviewNote(int t, int k, int f, int ms) override {
    calls.push_back("preview " + N(t) + " " + N(k) + " " + N(f) + " " + N(ms));
  }
  void BringTrackToFront(int t) override { calls.push_back("front " + N(t)); }
  void RedrawScore() override { calls.push_back("redraw"); }
  void FocusMainWindow() override { calls.push_back("focus"); }
  void ZoomIn() override { calls.push_back("zoom in"); }
  void ZoomOut() override { calls.push_back("zoom out"); }
  void ShowTrackName(char name) override { calls.push_back(std::string("name ") + name); }
  void ShowWait(int wait) override { calls.push_back("wait " + N(wait)); }
  // Left out of `calls`, so the exact call lists below need no entry for it. Only the latest boxes
  // and a count are kept.
  void ShowMuteBoxes(const MuteBoxes& ticked) override {
    shown = ticked;
    ++shown_count;
  }
  void OpenInstrumentsDialog() override { calls.push_back("instruments"); }
  void OpenSongPropertiesDialog() override { calls.push_back("properties"); }
};

// The tracks must lie in 0 to 15, as the index is not checked.
MuteBoxes Ticked(const std::vector<int>& tracks) {
  MuteBoxes boxes{};
  for (int t : tracks) boxes[static_cast<size_t>(t)] = true;
  return boxes;
}

MuteBoxes AllBut(int track) {
  MuteBoxes boxes;
  boxes.fill(true);
  boxes[static_cast<size_t>(track)] = false;
  return boxes;
}

// Gives each test a fresh song, selection, host and bar. The constructor calls Start, so
// `host.calls` may already hold entries when a test begins; tests that compare calls clear it
// first.
class TrackBarModelTest : public ::testing::Test {
 protected:
  TrackBarModelTest() { bar.Start(); }

  // What the sequencer reads.
  MuteBoxes Flags() const {
    // Reads the song's atomic flags rather than the model's boxes, so a box that changed without
    // its flag shows up.
    MuteBoxes flags{};
    for (size_t t = 0; t < flags.size(); ++t) flags[t] = song->muted[t].load() != 0;
    return flags;
  }
  // Sets each of the tracks, ticked or not, so mutes from an earlier step cannot survive. It goes
  // through the model and therefore also adds calls to the host's list.
  void TickOnly(const std::vector<int>& tracks) {
    const MuteBoxes want = Ticked(tracks);
    for (int t = 0; t < kTrackCount; ++t) bar.SetMuteBox(t, want[static_cast<size_t>(t)]);
  }
  // The boxes, the flags and the window all agree on `want`.
  void ExpectMuted(const MuteBoxes& want) {
    EXPECT_EQ(bar.Boxes(), want);
    EXPECT_EQ(Flags(), want);
    EXPECT_EQ(host.shown, want);
  }

  std::unique_ptr<SongData> song = test::NewSong();
  Selection selection;
  RecordingHost host;
  // Must stay below the other three: members are built in the order they are declared, and the bar
  // is constructed from them.
  TrackBarModel bar{*song, selection, host};
};

TEST_F(TrackBarModelTest, StartClearsEveryFlagAndShowsTrackOneAndTheWait) {
  song->info.wait = 97;
  // Sets the flags behind the model's back. Its own boxes are still clear, so Start has to write
  // the flags even where the boxes show no change.
  for (auto& flag : song->muted) flag.store(1);
  host.calls.clear();
  bar.Start();
  ExpectMuted({});
  EXPECT_NE(std::find(host.calls.begin(), host.calls.end(), "name 1"), host.calls.end());
  EXPECT_NE(std::find(host.calls.begin(), host.calls.end(), "wait 97"), host.calls.end());
}

TEST_F(TrackBarModelTest, ANewSongKeepsTheBoxesAndShowsTrackOneAgain) {
  bar.SelectTrack(10);
  TickOnly({2, 12});
  ResetSong(*song);
  host.calls.clear();
  bar.SongReplaced();
  // Mutes belong to the bar and outlive the song, whereas the current track goes back from 10 to
  // 0.
  ExpectMuted(Ticked({2, 12}));
  // The exact list also shows what is absent: no preview, no redraw and no focus call, unlike a
  // track chosen by the user.
  EXPECT_EQ(host.calls, (std::vector<std::string>{"front 0", "name 1", "wait 128"}));
}

TEST_F(TrackBarModelTest, SelectTrackPreviewsOnlyWhileStopped) {
  struct Case {
    bool playing;
    int track;
    std::vector<std::string> calls;
  };
  // Tracks count from 0 but names start at 1, so track 3 is shown as "4"; track 12 is shown as
  // "T". Playback drops the preview and leaves the other calls and their order as they were.
  const Case cases[] = {
      {false, 3, {"front 3", "preview 3 36 1000 80", "name 4", "redraw", "focus"}},
      {false, 12, {"front 12", "preview 12 36 1000 80", "name T", "redraw", "focus"}},
      {true, 12, {"front 12", "name T", "redraw", "focus"}},
  };
  for (const Case& c : cases) {
    host.playing = c.playing;
    host.calls.clear();
    bar.SelectTrack(c.track);
    EXPECT_EQ(song->current_track, c.track);
    EXPECT_EQ(host.calls, c.calls) << "track " << c.track << " playing " << c.playing;
  }
}

TEST_F(TrackBarModelTest, SelectTrackIgnoresTracksThatDoNotExist) {
  bar.SelectTrack(6);
  // 16 is the first number past the last track, and -1 the first below the range.
  for (int bad : {-1, 16, 127}) {
    host.calls.clear();
    bar.SelectTrack(bad);
    EXPECT_EQ(song->current_track, 6);
    // A refused track makes no host call at all, not even the one for the focus.
    EXPECT_TRUE(host.calls.empty()) << bad;
  }
}

TEST_F(TrackBarModelTest, StepTrackWrapsBothWays) {
  struct Case {
    int from;
    int delta;
    int to;
  };
  // The last two rows go round more than once: 0 - 17 is -17, and adding 32 gives 15; 2 + 33 is
  // 35, and taking 32 away gives 3. A bare % would leave -1 for the first of them.
  const Case cases[] = {
      {0, -1, 15},  // the second extra button on "1" gives "I"
      {15, 1, 0},   // the first on "I" gives "1"
      {7, 1, 8},   {8, -1, 7}, {0, -17, 15}, {2, 33, 3},
  };
  for (const Case& c : cases) {
    // Written straight into the song, so StepTrack must start from the song's current track and
    // not from one it remembers.
    song->current_track = static_cast<int8_t>(c.from);
    host.calls.clear();
    bar.StepTrack(c.delta);
    EXPECT_EQ(song->current_track, c.to) << c.from << " + " << c.delta;
    EXPECT_EQ(host.calls.front(), "front " + std::to_string(c.to));
    EXPECT_EQ(host.calls.back(), "focus");
  }
}

TEST_F(TrackBarModelTest, TheSelectionFollowsOnlyWithAlwaysCurrent) {
  for (bool always : {false, true}) {
    selection.prefs.always_current_track = always;
    selection.track = 2;
    selection.first_step = 0;
    selection.last_step = 15;
    bar.SelectTrack(4);
    EXPECT_EQ(selection.track, always ? 4 : 2) << "always " << always;
  }
  // With the preference on but nothing selected, choosing a track must not turn the empty
  // selection into an active one.
  ClearSelection(selection);
  selection.prefs.always_current_track = true;
  bar.SelectTrack(9);
  EXPECT_FALSE(selection.Active()) << "no selection is made";
}

TEST_F(TrackBarModelTest, SoloMutesTheOthersThenEndsThenFollowsTheCurrentTrack) {
  bar.SelectTrack(3);
  bar.Solo();
  ExpectMuted(AllBut(3));
  // The boxes now match a solo of track 3 exactly, so the same button ends it and clears them.
  bar.Solo();
  ExpectMuted({});
  bar.SelectTrack(5);
  bar.Solo();
  ExpectMuted(AllBut(5));
  // A solo of another track is no solo of this one: the press moves it here.
  bar.SelectTrack(9);
  bar.ClickButton(ui::kTrackSolo);
  ExpectMuted(AllBut(9));
}

TEST_F(TrackBarModelTest, SoloOverOtherMutesMakesTheCurrentTrackTheOnlyOne) {
  bar.SelectTrack(3);
  // The current track is itself muted and most others are not, so this is no solo yet. The press
  // unticks 3 and ticks the other fifteen.
  TickOnly({3, 7});
  bar.Solo();
  ExpectMuted(AllBut(3));
}

TEST_F(TrackBarModelTest, GroupButtonsClearAnyMutesOrTickTheWholeGroup) {
  struct Case {
    int id;
    std::vector<int> before;
    MuteBoxes after;
  };
  // Melody is tracks 0 to 7 and drums are 8 to 15. One ticked box in the group is enough for the
  // press to clear the group; with none ticked it ticks the whole group. Boxes outside stay as
  // they are: with 2 and 9 ticked, the melody button leaves 9, and pressed with only 9 ticked it
  // adds 0 to 7.
  MuteBoxes melody_and_9 = Ticked({0, 1, 2, 3, 4, 5, 6, 7, 9});
  MuteBoxes drums_and_2 = Ticked({2, 8, 9, 10, 11, 12, 13, 14, 15});
  MuteBoxes all;
  all.fill(true);
  const Case cases[] = {
      {ui::kTrackMuteMelody, {2, 9}, Ticked({9})},
      {ui::kTrackMuteMelody, {9}, melody_and_9},
      {ui::kTrackMuteMelody, {0, 1, 2, 3, 4, 5, 6, 7}, {}},
      {ui::kTrackMuteDrums, {2, 15}, Ticked({2})},
      {ui::kTrackMuteDrums, {2}, drums_and_2},
      {ui::kTrackMuteAll, {14}, {}},
      {ui::kTrackMuteAll, {}, all},
  };
  for (const Case& c : cases) {
    TickOnly(c.before);
    EXPECT_EQ(bar.ClickButton(c.id), 1);
    SCOPED_TRACE(c.id);
    ExpectMuted(c.after);
  }
}

TEST_F(TrackBarModelTest, AMuteShortcutTogglesTheBoxAndItsFlagAtOnce) {
  bar.ToggleMute(1);  // Shift+2
  EXPECT_EQ(song->muted[1].load(), 1);
  ExpectMuted(Ticked({1}));
  host.playing = true;  // also heard during playback
  // The flag changes during the call itself, without waiting for playback to stop.
  bar.ToggleMute(1);
  EXPECT_EQ(song->muted[1].load(), 0);
  ExpectMuted({});
}

TEST_F(TrackBarModelTest, AClickOnABoxSetsItsFlag) {
  bar.SetMuteBox(13, true);
  ExpectMuted(Ticked({13}));
  // A repeated tick leaves the box ticked: SetMuteBox stores the given value, where ToggleMute
  // flips it.
  bar.SetMuteBox(13, true);
  ExpectMuted(Ticked({13}));
  bar.SetMuteBox(13, false);
  ExpectMuted({});
}

TEST_F(TrackBarModelTest, EveryActionGivesTheKeyboardBack) {
  struct Case {
    const char* name;
    bool playing;
    std::function<void()> act;
    const char* asks;  // the call the action makes besides the focus, or null
  };
  // The rows share one bar and run in order, so mutes and the current track carry over from row to
  // row; the checks look only at the calls of the row itself. Mute rows have null because the
  // boxes are not recorded as calls.
  const Case cases[] = {
      {"edit button 1", false, [&] { bar.ClickButton(1014); }, "front 0"},
      {"edit button 8", false, [&] { bar.ClickButton(1021); }, "front 7"},
      {"edit button Q", true, [&] { bar.ClickButton(1023); }, "front 8"},
      {"edit button I", false, [&] { bar.ClickButton(1030); }, "front 15"},
      {"select", false, [&] { bar.SelectTrack(2); }, "redraw"},
      {"step", true, [&] { bar.StepTrack(1); }, "redraw"},
      {"box", false, [&] { bar.SetMuteBox(4, true); }, nullptr},
      {"shortcut", true, [&] { bar.ToggleMute(4); }, nullptr},
      {"solo", false, [&] { bar.ClickButton(ui::kTrackSolo); }, nullptr},
      {"melody", false, [&] { bar.ClickButton(ui::kTrackMuteMelody); }, nullptr},
      {"drums", true, [&] { bar.ClickButton(ui::kTrackMuteDrums); }, nullptr},
      {"all", false, [&] { bar.ClickButton(ui::kTrackMuteAll); }, nullptr},
      {"zoom in", true, [&] { bar.ClickButton(ui::kTrackZoomIn); }, "zoom in"},
      {"zoom out", false, [&] { bar.ClickButton(ui::kTrackZoomOut); }, "zoom out"},
      {"Tr", false, [&] { bar.ClickButton(ui::kTrackInstruments); }, "instruments"},
      {"Wait", false, [&] { bar.ClickButton(ui::kTrackSongProperties); }, "properties"},
      {"Tr playing", true, [&] { bar.ClickButton(ui::kTrackInstruments); }, nullptr},
      {"Wait playing", true, [&] { bar.ClickButton(ui::kTrackSongProperties); }, nullptr},
  };
  for (const Case& c : cases) {
    host.playing = c.playing;
    host.calls.clear();
    c.act();
    // Stops before `back()` is used on an empty list.
    ASSERT_FALSE(host.calls.empty()) << c.name;
    // The focus call must come last: whatever an action opens or redraws happens before the
    // keyboard goes back.
    EXPECT_EQ(host.calls.back(), "focus") << c.name;
    if (c.asks) {
      EXPECT_NE(std::find(host.calls.begin(), host.calls.end(), c.asks), host.calls.end())
          << c.name;
    }
  }
}

TEST_F(TrackBarModelTest, TheDialogButtonsAreRefusedWhilePlaying) {
  for (int id : {ui::kTrackInstruments, ui::kTrackSongProperties}) {
    host.playing = true;
    host.calls.clear();
    EXPECT_EQ(bar.ClickButton(id), 0) << id;
    // A refused press returns 0 and opens nothing, yet it still gives the focus back, since the
    // click itself may have taken it.
    EXPECT_EQ(host.calls, std::vector<std::string>{"focus"}) << id;
    host.playing = false;
    EXPECT_EQ(bar.ClickButton(id), 1) << id;
  }
}

TEST(TrackBarIds, EditButtonsMapToTheirTracksAndNothingElseDoes) {
  // The ids form two runs of eight: 1014 to 1021 for tracks 0 to 7, and 1023 to 1030 for 8 to 15.
  // The gap at 1022 means one subtraction cannot serve both: 1030 - 1014 would give 16 instead of
  // 15.
  const std::pair<int, int> cases[] = {
      {1014, 0},  {1021, 7},  {1023, 8},  {1030, 15},
      {1013, -1}, {1022, -1}, {1031, -1},  // mute boxes around and between the two runs
      {1076, -1},
  };
  for (const auto& [id, track] : cases) EXPECT_EQ(EditButtonTrack(id), track) << id;
}

}  // namespace
}  // namespace zym::app

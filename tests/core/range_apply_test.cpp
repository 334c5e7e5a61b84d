// ApplyToSelection and the table of the Operations and Note Volume commands.
#include <gtest/gtest.h>

#include <set>

#include "core/list_check.h"
#include "core/range_commands.h"
#include "support/song_fixtures.h"

namespace zym {
namespace {

using test::AppendEvent;
using test::Events;
using test::NewSong;

// Counts score redraws and nothing else, so a test can tell one redraw per command from one redraw
// per changed event or track.
struct CountingListener : SelectionListener {
  int redraws = 0;
  void RedrawScore() override { ++redraws; }
};

class ApplyTest : public ::testing::Test {
 protected:
  // Gives each track two events of key 40 and volume 100, at steps 0 and 64. With 16-step
  // measures, step 64 opens measure 4, so a range of four measures takes the first event and
  // leaves the second.
  ApplyTest() {
    sel.listener = &out;
    for (int t = 0; t < kTrackCount; ++t) {
      AppendEvent(*song, t, 0, 40, 1, 100);
      AppendEvent(*song, t, 64, 40, 1, 100);
    }
  }
  // The index counts events in list order, not steps: index 1 is the event at step 64 until a
  // command adds others before it.
  int Volume(int track, size_t event) const { return std::get<3>(Events(*song, track)[event]); }
  // Looks the number up in the table and runs the row with playback stopped. The ASSERT guards the
  // dereference, but it returns from this helper only, so the calling test goes on after a
  // failure.
  void Run(int command) {
    const RangeCommand* row = FindRangeCommand(command);
    ASSERT_NE(row, nullptr) << command;
    RunRangeCommand(*song, sel, PlayStatus::kStopped, *row);
  }

  std::unique_ptr<SongData> song = NewSong();
  CountingListener out;
  Selection sel;
};

TEST_F(ApplyTest, WithoutSelectionTheDefaultRangeOfTheTarget) {
  song->current_track = 3;
  song->info.loop_end = 4;  // default range 0 .. 16 x 4 - 1 = 63
  Run(range_cmd::kCurrentVolumeUp);
  EXPECT_EQ(Volume(3, 0), 105);
  EXPECT_EQ(Volume(3, 1), 100) << "step 64 lies past the default range";
  EXPECT_EQ(Volume(2, 0), 100);
  EXPECT_EQ(out.redraws, 1);
  Run(range_cmd::kMelodyVolumeDown);
  // Track 3 stood at 105 after the first command, so lowering by 5 brings it back to 100, while
  // the other melody tracks fall from 100 to 95.
  for (int t = 0; t < 8; ++t) EXPECT_EQ(Volume(t, 0), t == 3 ? 100 : 95);
  EXPECT_EQ(Volume(8, 0), 100);
  Run(range_cmd::kDrumsVolumeUp);
  EXPECT_EQ(Volume(8, 0), 105);
  EXPECT_EQ(Volume(15, 0), 105);
  EXPECT_EQ(CheckSongLists(*song), "");
}

TEST_F(ApplyTest, ASelectionOnTheCurrentTrackGivesTheRange) {
  sel.track = 0;
  sel.first_step = 60;
  sel.last_step = 70;
  // The range 60..70 holds the event at step 64 but not the one at step 0, so only the second key
  // rises.
  Run(range_cmd::kCurrentTransposeUp);
  EXPECT_EQ(std::get<1>(Events(*song, 0)[0]), 40);
  EXPECT_EQ(std::get<1>(Events(*song, 0)[1]), 41);
  // On another track the selection is ignored: the default range of the current track.
  song->current_track = 1;
  // loop_end still has its new-song value here, so the default range reaches far past step 64 and
  // both events move up.
  Run(range_cmd::kCurrentTransposeUp);
  EXPECT_EQ(std::get<1>(Events(*song, 1)[0]), 41);
  EXPECT_EQ(std::get<1>(Events(*song, 1)[1]), 41);
  EXPECT_EQ(std::get<1>(Events(*song, 0)[1]), 41);
}

// With all_tracks and the preference both set, the group of the current track replaces the
// command's own target: track 12 makes a melody command act on tracks 8 to 15.
TEST_F(ApplyTest, AllTracksWithAlwaysCurrentWorksOnTheCurrentGroup) {
  song->current_track = 12;
  sel.track = 12;
  sel.all_tracks = true;
  sel.first_step = 0;
  sel.last_step = 10;
  sel.prefs.always_current_track = true;
  Run(range_cmd::kMelodyVolumeUp);  // the drum group is current
  for (int t = 0; t < kTrackCount; ++t) {
    EXPECT_EQ(Volume(t, 0), t >= 8 ? 105 : 100) << t;
    EXPECT_EQ(Volume(t, 1), 100) << t;
  }
  sel.prefs.always_current_track = false;
  Run(range_cmd::kMelodyVolumeUp);  // now the target decides: melody tracks, but the selection's
                                    // range
  EXPECT_EQ(Volume(0, 0), 105);
  EXPECT_EQ(Volume(0, 1), 100);
  // Still 105 from the first run; 110 would mean that the drum group had been raised a second
  // time.
  EXPECT_EQ(Volume(8, 0), 105);
}

TEST_F(ApplyTest, CurvesAndVolumeEventsThroughTheTable) {
  sel.track = 0;
  sel.first_step = 0;
  sel.last_step = 10;
  // The curve needs a note longer than one step to place events inside it. The event at step 0 was
  // appended first and so lies in record 0.
  song->Pool(0).notes[0].length = 4;
  Run(range_cmd::kFirstAddEventsCurve + 2);  // Note Volume (2) Fade Out (linear)
  EXPECT_EQ(CountEvents(*song, 0), 5);
  // Three events joined the two already there (2 + 3 = 5). Index 3 is the last added one, just
  // ahead of the event at step 64.
  EXPECT_EQ(Volume(0, 3), 25);
  Run(range_cmd::kClearVolumeEvents);
  EXPECT_EQ(CountEvents(*song, 0), 2);
  Run(range_cmd::kFirstCurve + 5);  // Note Volume (1) Default Value
  EXPECT_EQ(Volume(0, 0), 200);
  EXPECT_EQ(Volume(0, 1), 100);
  EXPECT_EQ(CheckSongLists(*song), "");
}

TEST_F(ApplyTest, NothingWhilePlayingOrForAmountZero) {
  ApplyToSelection(*song, sel, PlayStatus::kPlaying, 5, kTargetAll, kKindVolume);
  ApplyToSelection(*song, sel, PlayStatus::kStopped, 0, kTargetAll, kKindVolume);
  ApplyToSelection(*song, sel, PlayStatus::kStopped, 5, kTargetAll, 50);  // unknown kind
  for (int t = 0; t < kTrackCount; ++t) EXPECT_EQ(Volume(t, 0), 100);
  // The three calls together cause a single redraw, although none of them changes a volume.
  EXPECT_EQ(out.redraws, 1);
  // Target 7 means track 7 alone: its pan goes from 6 to 6 + 5 = 11, and its neighbour keeps 6.
  ApplyToSelection(*song, sel, PlayStatus::kStopped, 5, 7, kKindPan);  // one track by number
  EXPECT_EQ(std::get<4>(Events(*song, 7)[0]), 11);
  EXPECT_EQ(std::get<4>(Events(*song, 6)[0]), 6);
}

TEST(RangeCommandTable, EveryNumberOnce) {
  std::set<int> numbers;
  for (const RangeCommand& row : RangeCommands()) {
    EXPECT_TRUE(numbers.insert(row.command).second) << row.command;
    // Compares addresses, so the lookup has to return the table's own row and the loop variable
    // has to be a reference; a copy would never match.
    EXPECT_EQ(FindRangeCommand(row.command), &row);
  }
  EXPECT_EQ(numbers.size(), 19u + 13 + 13 + 1);
  EXPECT_EQ(FindRangeCommand(range_cmd::kFirstCurve + 13), nullptr)
      << "the grayed (none) items do nothing";
  EXPECT_EQ(FindRangeCommand(0), nullptr);
  const RangeCommand* invert = FindRangeCommand(range_cmd::kCurrentPanInvert);
  ASSERT_NE(invert, nullptr);
  EXPECT_EQ(invert->amount, 254);
  EXPECT_EQ(FindRangeCommand(range_cmd::kFirstAddEventsCurve + 11)->kind, 84 + 12);
  EXPECT_EQ(FindRangeCommand(range_cmd::kClearVolumeEvents)->kind, 104);
  EXPECT_EQ(FindRangeCommand(range_cmd::kCurrentVolumeDownEighth)->amount, 112);
}

// Tripling takes the new song's 4 steps per beat to 12, and dividing by three brings back 4, so
// the two commands undo each other on an empty song.
TEST(ResolutionCommandTable, RunsTheResolutionChange) {
  auto song = NewSong();
  const ResolutionCommand* row = FindResolutionCommand(range_cmd::kStretchThrice);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(RunResolutionCommand(*song, *row), 1);
  EXPECT_EQ(song->info.steps_per_beat, 12);
  EXPECT_EQ(RunResolutionCommand(*song, *FindResolutionCommand(range_cmd::kShortenThird)), 1);
  EXPECT_EQ(song->info.steps_per_beat, 4);
  EXPECT_EQ(FindResolutionCommand(1), nullptr);
}

}  // namespace
}  // namespace zym

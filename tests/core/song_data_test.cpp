/*
 * Checks the state a new song starts in and how song settings are copied in under a mask. Most
 * tests read the settings out with GetSongInfo, change the copy or the song, write the copy back
 * with SetSongInfo and look at what moved. The pool part of the mask stands apart, because it
 * empties the tracks instead of copying them.
 */
#include <gtest/gtest.h>

#include "core/list_check.h"
#include "support/song_fixtures.h"

namespace zym {
namespace {

using test::NewSong;
using test::RecordingListener;

TEST(ResetSong, GivesTheNewSongState) {
  RecordingListener rec;
  auto song = NewSong(&rec);
  const SongInfo& info = song->info;
  EXPECT_EQ(info.wait, 128);
  EXPECT_EQ(info.beats_per_measure, 4);
  EXPECT_EQ(info.steps_per_beat, 4);
  EXPECT_EQ(info.notes_per_track, 4096);
  EXPECT_EQ(info.loop_start, 0);
  EXPECT_EQ(info.loop_end, 4080);
  const int drums[] = {0, 2, 5, 6, 4, 8, 0, 0};
  for (int t = 0; t < kTrackCount; ++t) {
    SCOPED_TRACE(t);
    EXPECT_EQ(song->Track(t).first, kNone);
    EXPECT_EQ(CountPoolUsage(*song, t).used, 0);
    EXPECT_EQ(CountPoolUsage(*song, t).free, 4096);
    EXPECT_EQ(song->Track(t).freq, 1000);
    // Melody tracks step through the voices by 11, so track 3 gets 33; drum tracks take theirs
    // from the table, so track 10 gets 5.
    EXPECT_EQ(song->Track(t).instrument, t < 8 ? 11 * t : drums[t - 8]);
    EXPECT_EQ(song->default_pan[t], 6);
    EXPECT_EQ(song->default_volume[t], 200);
  }
  EXPECT_EQ(CheckSongLists(*song), "");

  // Grid first, then fresh pools with instrument-0 voices, then the wait; then the real voices.
  std::vector<std::string> want = {"extent 4096", "grid 4 4"};
  for (int t = 0; t < 8; ++t) want.push_back("melody " + std::to_string(t) + " 0 0");
  for (int d = 0; d < 8; ++d) want.push_back("drum " + std::to_string(d) + " 0");
  want.push_back("wait 128");
  for (int t = 0; t < 8; ++t)
    want.push_back("melody " + std::to_string(t) + " " + std::to_string(11 * t) + " 0");
  for (int d = 0; d < 8; ++d)
    want.push_back("drum " + std::to_string(d) + " " + std::to_string(drums[d]));
  // Compares the whole sequence, so an extra, missing or reordered notification fails. The voices
  // appear twice because fresh pools first set instrument 0.
  EXPECT_EQ(rec.calls, want);
}

TEST(SetSongInfo, CopiesOnlyTheMaskedParts) {
  auto song = NewSong();
  SongInfo source;
  GetSongInfo(*song, source);
  for (auto& t : source.tracks) t.freq = 1500;
  source.wait = 77;
  EXPECT_EQ(SetSongInfo(*song, source, SET_FREQ), 1);
  // Only the melody tracks take the new frequency; drum tracks stay at 1000 even with SET_FREQ.
  // The changed wait is ignored because its bit is not in the mask.
  for (int t = 0; t < kTrackCount; ++t) EXPECT_EQ(song->Track(t).freq, t < 8 ? 1500 : 1000) << t;
  EXPECT_EQ(song->info.wait, 128);
}

TEST(SetSongInfo, RoundTripWithoutPoolsChangesNothing) {
  auto song = NewSong();
  test::AppendEvent(*song, 3, 10, 40, 2);
  song->Track(9).pipi = 1;
  const SongInfo before = song->info;
  SongInfo copy;
  GetSongInfo(*song, copy);
  // SET_POOLS is left out since it would empty the tracks. The event and the pipi flag set above
  // make the song differ from a new one, so a field reset by mistake would show.
  SetSongInfo(*song, copy, SET_ALL & ~SET_POOLS);
  EXPECT_TRUE(before == song->info);
}

TEST(SetSongInfo, PoolsEmptyEveryTrackAndClearInstruments) {
  auto song = NewSong();
  test::AppendEvent(*song, 0, 0, 45, 4);
  test::AppendEvent(*song, 12, 3, 27, 1);
  song->current_track = 5;
  SongInfo source;
  GetSongInfo(*song, source);
  // The source was read while tracks 0 and 12 held events, yet its list heads are not taken over:
  // the tracks end up empty.
  SetSongInfo(*song, source, SET_POOLS);
  for (int t = 0; t < kTrackCount; ++t) {
    EXPECT_EQ(song->Track(t).first, kNone);
    EXPECT_EQ(song->Track(t).instrument, 0);
    EXPECT_EQ(CountPoolUsage(*song, t).used, 0);
    // Whole free records, in fresh pools and in emptied ones alike.
    for (const Note& n : song->Pool(t).notes) ASSERT_EQ(n, kFreeNote) << "track " << t;
  }
  EXPECT_EQ(song->current_track, 0);
}

TEST(SongData, VolumeEventAndNoteShareTheList) {
  auto song = NewSong();
  test::AppendEvent(*song, 0, 10, NO_CHANGE, 1, 120, NO_CHANGE);
  // The volume event fills step 10 alone and the note starts right after it, so the two touch
  // without overlapping and the list check accepts them.
  test::AppendEvent(*song, 0, 11, 50, 200);
  EXPECT_EQ(CountEvents(*song, 0), 2);
  EXPECT_EQ(CheckSongLists(*song), "");
}

}  // namespace
}  // namespace zym

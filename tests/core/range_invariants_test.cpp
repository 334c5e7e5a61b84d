// Long random sequences of range operations, on tracks that are nearly full so that copies
// and volume events run out of records: the lists and the pools must stay sound throughout.
#include <gtest/gtest.h>

#include <random>

#include "core/list_check.h"
#include "core/range_ops.h"
#include "core/volume_curves.h"
#include "support/song_fixtures.h"

namespace zym {
namespace {

using test::AppendEvent;
using test::NewSong;

// Returns the first problem found, or an empty text when the song is sound. The lists are checked
// first because the count below relies on walking them. A record that its pool counts as used but
// that no list reaches would be lost to later copies.
std::string Problems(const SongData& song) {
  std::string problem = CheckSongLists(song);
  if (!problem.empty()) return problem;
  for (int t = 0; t < kTrackCount; ++t) {
    if (CountPoolUsage(song, t).used != CountEvents(song, t))
      return std::string("track ") + TrackName(t) + ": a record in use is outside the list";
  }
  // The resolution changes divide these values, so the check makes sure that neither is ever
  // rounded down to 0.
  if (song.info.steps_per_beat == 0 || song.info.wait == 0) return "grid or wait is 0";
  return {};
}

TEST(RangeInvariants, RandomOperationsKeepTheListsSound) {
  // The seed is fixed, so a failure comes back at the same step when the same build runs again.
  std::mt19937 rng(12345);
  // Both bounds are included.
  const auto pick = [&](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(rng);
  };
  auto song = NewSong();
  for (int t = 0; t < 5; ++t) {
    int pos = 0;
    // Track 0 starts with only 40 free records and each later track with 600 more, up to 2440 on
    // track 4. Some copies thus fail at once while others still have room.
    const int count = NOTES_PER_TRACK - 40 - 600 * t;
    for (int i = 0; i < count; ++i) {
      // About one event in five carries no key and gets length 1.
      const bool control = pick(0, 4) == 0;
      AppendEvent(*song, t, pos, control ? NO_CHANGE : pick(0, 95), control ? 1 : pick(1, 6),
                  pick(0, 5) == 0 ? 255 : pick(0, 254), pick(0, 5) == 0 ? 255 : pick(0, 12));
      pos += pick(1, 4);
    }
    // Lengths go up to 6 but the next event follows after 1 to 4 steps, so the random events
    // overlap and must be shortened before the first check.
    FixOverlaps(*song, t);
  }
  ASSERT_EQ(Problems(*song), "");

  int copies_out_of_records = 0;
  for (int step = 0; step < 400; ++step) {
    const int track = pick(0, 4);
    const int32_t from = pick(0, 3000);
    // The range may be a single step and may hold no event at all, so the empty cases are covered
    // as well.
    const int32_t to = from + pick(0, 400);
    const uint8_t amount = static_cast<uint8_t>(pick(1, 20));
    // Copies are the most common, so the pools fill up; resolution changes are rare.
    const int roll = pick(0, 29);
    // Of the 30 rolls, 0 to 11 copy and only 29 changes the resolution. The 17 between are spread
    // over operations 1 to 8: two rolls each, and a third for operation 1, since 12, 20 and 28 all
    // give it.
    const int op = roll < 12 ? 0 : roll == 29 ? 9 : 1 + (roll - 12) % 8;
    switch (op) {
      case 0: {
        const int dst = pick(0, 4);
        // Counted before the copy, because the destination may overlap the source and clear some
        // of it.
        const bool has_source = CountEvents(*song, track, from, to) > 0;
        const int done = CopyRange(*song, {static_cast<int8_t>(track), from, to,
                                           static_cast<int8_t>(dst), pick(0, 12000), pick(1, 8)});
        if (has_source && done == 0) ++copies_out_of_records;
        // Copied events can reach into the next ones, so the lengths are repaired before the lists
        // are checked.
        FixOverlaps(*song, dst);
        break;
      }
      case 1:
        InsertTime(*song, track, from, from + pick(0, 30));
        break;
      case 2:
        RemoveTime(*song, track, from, from + pick(0, 30));
        break;
      case 3:
        Transpose(*song,
                  {static_cast<int8_t>(track), from, to, amount, static_cast<uint8_t>(pick(0, 1))});
        break;
      case 4:
        ChangePan(*song, {static_cast<int8_t>(track), from, to,
                          static_cast<uint8_t>(pick(0, 3) ? amount : kPanInvert),
                          static_cast<uint8_t>(pick(0, 1))});
        break;
      case 5: {
        // The elements are single bytes, so sizeof is also their number.
        static const uint8_t kModes[] = {kRaise, kLower, kScale, 65, 67, 71, 72, 73, 74, 75, 77};
        ChangeVolume(*song, {static_cast<int8_t>(track), from, to,
                             static_cast<uint8_t>(pick(0, 1) ? amount : 150),
                             kModes[pick(0, sizeof kModes - 1)]});
        break;
      }
      case 6:
        AddVolumeEvents(*song, track, from, to, pick(0, 3) ? pick(1, 13) : kClearVolumeEvents);
        break;
      case 7:
        // Track 5 starts empty, so a swap can bring an empty track in among the full ones;
        // swapping a track with itself can happen too.
        SwapTracks(*song, track, pick(0, 5));
        break;
      case 8:
        DeleteRange(*song, track, from, to);
        break;
      case 9:
        if (pick(0, 1))
          StretchResolution(*song, pick(1, 3));
        else
          ShortenResolution(*song, pick(2, 3));
        break;
    }
    // Checked after each operation, so the first one that breaks something is named and the run
    // stops there.
    ASSERT_EQ(Problems(*song), "") << "after operation " << op << " at step " << step;
  }
  // If other sizes or odds never filled a pool, the loop would pass without testing what happens
  // then; this makes that visible.
  EXPECT_GT(copies_out_of_records, 0) << "the sequence should also exhaust a pool";
}

}  // namespace
}  // namespace zym

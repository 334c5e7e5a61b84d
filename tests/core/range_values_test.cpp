// Transpose, pan and volume changes, swapping tracks and the resolution changes.
#include <gtest/gtest.h>

#include "core/list_check.h"
#include "core/range_ops.h"
#include "support/song_fixtures.h"

namespace zym {
namespace {

using test::AppendEvent;
using test::Event;
using test::Events;
using test::NewSong;
using test::RecordingListener;

// Selects which value of the event a case sets, changes and reads back.
enum class Field { kKey, kPan, kVolume };

struct ValueCase {
  const char* name;
  Field field;
  int before;
  uint8_t amount;
  uint8_t mode;
  int after;
};
// Keeps the test list readable: the case's name instead of its bytes.
void PrintTo(const ValueCase& c, std::ostream* os) {
  *os << c.name;
}

class RangeValueChange : public ::testing::TestWithParam<ValueCase> {};

// One event at step 10 gets the case's start value in the tested field and fixed values in the
// others. The range 10 to 10 still holds it, since both ends are included.
TEST_P(RangeValueChange, StaysInRange) {
  const ValueCase& c = GetParam();
  auto song = NewSong();
  const int key = c.field == Field::kKey ? c.before : 40;
  const int pan = c.field == Field::kPan ? c.before : 6;
  const int volume = c.field == Field::kVolume ? c.before : 200;
  AppendEvent(*song, 4, 10, key, 1, volume, pan);
  const RangeArgs args{4, 10, 10, c.amount, c.mode};
  const int result = c.field == Field::kKey   ? Transpose(*song, args)
                     : c.field == Field::kPan ? ChangePan(*song, args)
                                              : ChangeVolume(*song, args);
  EXPECT_EQ(result, 1);
  const Event e = Events(*song, 4)[0];
  const int got = c.field == Field::kKey   ? std::get<1>(e)
                  : c.field == Field::kPan ? std::get<4>(e)
                                           : std::get<3>(e);
  EXPECT_EQ(got, c.after);
}

// A scale amount counts in 128ths: 200 * 144 / 128 = 225 and 200 * 112 / 128 = 175, while 250
// would reach 281 and stops at 254. Inverting a pan gives 12 minus the old value, so 6 stays 6.
// NO_CHANGE is kept as it is and not treated as a number. An unknown mode leaves the value alone,
// yet the call still returns 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, RangeValueChange,
    ::testing::Values(ValueCase{"KeyUpStopsAt95", Field::kKey, 90, 12, kRaise, 95},
                      ValueCase{"KeyDownStopsAt0", Field::kKey, 5, 12, kLower, 0},
                      ValueCase{"KeyUp", Field::kKey, 40, 1, kRaise, 41},
                      ValueCase{"NoKeyStaysNoKey", Field::kKey, NO_CHANGE, 12, kLower, NO_CHANGE},
                      ValueCase{"PanInvert0", Field::kPan, 0, kPanInvert, kRaise, 12},
                      ValueCase{"PanInvertCentre", Field::kPan, 6, kPanInvert, kRaise, 6},
                      ValueCase{"PanInvert3", Field::kPan, 3, kPanInvert, kRaise, 9},
                      ValueCase{"PanInvertNone", Field::kPan, NO_CHANGE, kPanInvert, kRaise,
                                NO_CHANGE},
                      ValueCase{"PanRightStopsAt12", Field::kPan, 12, 1, kRaise, 12},
                      ValueCase{"PanLeftStopsAt0", Field::kPan, 0, 1, kLower, 0},
                      ValueCase{"VolumeUpStopsAt254", Field::kVolume, 252, 5, kRaise, 254},
                      ValueCase{"VolumeDownStopsAt0", Field::kVolume, 3, 5, kLower, 0},
                      ValueCase{"Scale144", Field::kVolume, 200, 144, kScale, 225},
                      ValueCase{"Scale144StopsAt254", Field::kVolume, 250, 144, kScale, 254},
                      ValueCase{"Scale112", Field::kVolume, 200, 112, kScale, 175},
                      ValueCase{"ScaleNone", Field::kVolume, NO_CHANGE, 144, kScale, NO_CHANGE},
                      ValueCase{"UnknownModeKeeps", Field::kVolume, 200, 5, 30, 200}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(RangeValues, OnlyTheRangeChangesAndEmptyRangesAreRefused) {
  auto song = NewSong();
  AppendEvent(*song, 0, 0, 40, 1);
  AppendEvent(*song, 0, 4, 40, 1);
  AppendEvent(*song, 0, 8, 40, 1);
  // The range ends one step before the event at 8, so only the one at 4 goes up.
  EXPECT_EQ(Transpose(*song, {0, 4, 7, 2, kRaise}), 1);
  EXPECT_EQ(Events(*song, 0),
            (std::vector<Event>{{0, 40, 1, 200, 6}, {4, 42, 1, 200, 6}, {8, 40, 1, 200, 6}}));
  // No event lies on steps 5 to 7; a range that holds none returns 0, just as an empty track does.
  EXPECT_EQ(Transpose(*song, {0, 5, 7, 2, kRaise}), 0);
  EXPECT_EQ(ChangePan(*song, {0, 9, 100, 1, kRaise}), 0);
  EXPECT_EQ(ChangeVolume(*song, {0, 9, 100, 1, kRaise}), 0);
  EXPECT_EQ(ChangeVolume(*song, {1, 0, 100, 1, kRaise}), 0) << "empty track";
}

TEST(SwapTracks, MovesEverythingButTheMuteFlags) {
  auto song = NewSong();
  AppendEvent(*song, 1, 0, 40, 4);
  AppendEvent(*song, 1, 8, 41, 4);
  AppendEvent(*song, 3, 16, 60, 2);
  song->Track(1).freq = 900;
  song->Track(1).pipi = 1;
  song->Track(3).instrument = 70;
  song->default_pan[1] = 2;
  song->default_volume[3] = 99;
  song->muted[1] = 1;
  const auto one = Events(*song, 1), three = Events(*song, 3);
  // Read before the swap, since the new song's own instrument for track 1 must turn up on track 3.
  const uint8_t one_instrument = song->Track(1).instrument;

  ASSERT_EQ(SwapTracks(*song, 1, 3), 1);
  EXPECT_EQ(Events(*song, 3), one);
  EXPECT_EQ(Events(*song, 1), three);
  EXPECT_EQ(song->Track(3).freq, 900);
  EXPECT_EQ(song->Track(3).pipi, 1);
  EXPECT_EQ(song->Track(3).instrument, one_instrument);
  EXPECT_EQ(song->Track(1).instrument, 70);
  // Track 3 kept the new song's frequency of 1000, and that moves over to track 1 in exchange for
  // the 900.
  EXPECT_EQ(song->Track(1).freq, 1000);
  EXPECT_EQ(song->default_pan[3], 2);
  EXPECT_EQ(song->default_pan[1], 6);
  EXPECT_EQ(song->default_volume[1], 99);
  EXPECT_EQ(song->muted[1], 1);
  EXPECT_EQ(song->muted[3], 0);
  EXPECT_EQ(CheckSongLists(*song), "");
  // The records in use move along with the list: track 3 now owns the two that were on track 1.
  EXPECT_EQ(CountPoolUsage(*song, 3).used, 2);
  // Tracks end at 15, so 16 is refused.
  EXPECT_EQ(SwapTracks(*song, 1, 16), 0);
}

TEST(Resolution, StretchByTwo) {
  RecordingListener listener;
  auto song = NewSong(&listener);
  AppendEvent(*song, 0, 3, 40, 3);
  AppendEvent(*song, 0, 7, NO_CHANGE, 1, 50, NO_CHANGE);
  AppendEvent(*song, 1, 0, 40, 200);  // 400 does not fit: 255, then shortened by the next
  AppendEvent(*song, 1, 100, 40, 3);
  AppendEvent(*song, 2, 0, 40, 3);  // pipi track keeps its lengths
  song->Track(2).pipi = 1;
  AppendEvent(*song, 8, 3, 40, 3);  // drum keeps its length
  song->info.loop_start = 16;
  // Forgets what building the song reported, so only the calls of the stretch are compared below.
  listener.calls.clear();

  // Positions and loop points double and the wait halves from 128 to 64, so the tempo in time
  // stays the same. The event without a key moves from 7 to 14 but keeps its length of 1.
  ASSERT_EQ(StretchResolution(*song, 2), 1);
  EXPECT_EQ(song->info.wait, 64);
  EXPECT_EQ(song->info.steps_per_beat, 8);
  EXPECT_EQ(song->info.beats_per_measure, 4);
  EXPECT_EQ(song->info.loop_start, 32);
  EXPECT_EQ(song->info.loop_end, 8160);
  EXPECT_EQ(Events(*song, 0),
            (std::vector<Event>{{6, 40, 6, 200, 6}, {14, NO_CHANGE, 1, 50, NO_CHANGE}}));
  // Length 200 doubles to 400 and is held at 255, but the next event has moved from 100 to 200, so
  // 200 is what remains.
  EXPECT_EQ(std::get<2>(Events(*song, 1)[0]), 200);
  EXPECT_EQ(std::get<2>(Events(*song, 2)[0]), 3);
  EXPECT_EQ(Events(*song, 8), (std::vector<Event>{{6, 40, 3, 200, 6}}));
  EXPECT_EQ(CheckSongLists(*song), "");
  // The extent must be reported before the grid. A measure now has 4 * 8 = 32 steps, which gives
  // the 32 * 256.
  EXPECT_EQ(listener.calls,
            (std::vector<std::string>{"extent " + std::to_string(32 * 256), "grid 4 8"}));
  EXPECT_EQ(StretchResolution(*song, 0), 0);
}

TEST(Resolution, StretchKeepsTheGridWhenItWouldPass255) {
  auto song = NewSong();
  song->info.steps_per_beat = 200;
  AppendEvent(*song, 0, 5, 40, 1);
  ASSERT_EQ(StretchResolution(*song, 2), 1);
  // Doubling 200 would give 400, too much for the grid value, so that alone stays; the wait and
  // the positions are still changed.
  EXPECT_EQ(song->info.steps_per_beat, 200);
  EXPECT_EQ(song->info.wait, 64);
  EXPECT_EQ(std::get<0>(Events(*song, 0)[0]), 10);
  song->info.wait = 1;
  ASSERT_EQ(StretchResolution(*song, 3), 1);
  // 1 / 3 would round down to 0, and the wait is never allowed below 1.
  EXPECT_EQ(song->info.wait, 1);
}

TEST(Resolution, StretchRefusesPositionsBeyondTheSong) {
  auto song = NewSong();
  AppendEvent(*song, 0, 5, 40, 1);
  AppendEvent(*song, 6, 1 << 30, 40, 1);
  // Doubling 1 << 30 gives 2 to the power of 31, one more than a signed 32-bit position can hold.
  // Track 0 comes before track 6 and is still unchanged, so all positions must be checked before
  // the first one is moved.
  EXPECT_EQ(StretchResolution(*song, 2), 0);
  EXPECT_EQ(std::get<0>(Events(*song, 0)[0]), 5);
  EXPECT_EQ(song->info.wait, 128);
}

TEST(Resolution, ShortenByThree) {
  auto song = NewSong();
  for (int pos : {0, 1, 2, 4, 5}) AppendEvent(*song, 0, pos, 40, 1);
  AppendEvent(*song, 0, 6, 41, 7);
  AppendEvent(*song, 0, 9, NO_CHANGE, 1, 80, NO_CHANGE);
  AppendEvent(*song, 0, 12, 42, 2);
  AppendEvent(*song, 0, 13, 42, 2);
  song->info.loop_end = 100;
  ASSERT_EQ(ShortenResolution(*song, 3), 1);
  // Only events on multiples of 3 survive: 0, 6, 9 and 12 become 0, 2, 3 and 4, while the others
  // are removed and not rounded. Lengths are divided too but stay at least 1, so 7 gives 2 and 2
  // gives 1.
  EXPECT_EQ(Events(*song, 0), (std::vector<Event>{{0, 40, 1, 200, 6},
                                                  {2, 41, 2, 200, 6},
                                                  {3, NO_CHANGE, 1, 80, NO_CHANGE},
                                                  {4, 42, 1, 200, 6}}));
  EXPECT_EQ(song->info.wait, 384);
  EXPECT_EQ(song->info.steps_per_beat, 1);
  // 100 / 3 is rounded down, as is the grid's 4 / 3 above.
  EXPECT_EQ(song->info.loop_end, 33);
  EXPECT_EQ(CheckSongLists(*song), "");
  // The five removed events must also give their records back to the pool.
  EXPECT_EQ(CountPoolUsage(*song, 0).used, 4);
  ASSERT_EQ(ShortenResolution(*song, 2), 1);
  EXPECT_EQ(song->info.steps_per_beat, 1) << "a quotient of 0 keeps the grid";
  EXPECT_EQ(ShortenResolution(*song, 1), 0);
}

TEST(Resolution, ShortenKeepsTheWaitIn16Bits) {
  auto song = NewSong();
  song->info.wait = 30000;
  ASSERT_EQ(ShortenResolution(*song, 3), 1);
  // 30000 * 3 is 90000, which would wrap to 24464 in 16 bits; it stops at the largest value
  // instead.
  EXPECT_EQ(song->info.wait, 65535);
}

}  // namespace
}  // namespace zym

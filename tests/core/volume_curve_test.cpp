// The volume curves over a range, and the filling of notes with volume events.
#include <gtest/gtest.h>

#include "core/list_check.h"
#include "core/random_source.h"
#include "core/range_ops.h"
#include "core/volume_curves.h"
#include "support/song_fixtures.h"

namespace zym {
namespace {

using test::AppendEvent;
using test::Event;
using test::Events;
using test::NewSong;

// Returns the volumes in the order Events gives them; the volume is the fourth field of an Event,
// after step, note and length. Entries of 255 are kept, so positions still match the events.
std::vector<int> Volumes(const SongData& song, int track) {
  std::vector<int> out;
  for (const Event& e : Events(song, track)) out.push_back(std::get<3>(e));
  return out;
}

struct CurveCase {
  // Becomes part of the test's name through the lambda that ends the table below, so googletest
  // needs it unique and made of letters and digits.
  const char* name;
  int curve;
  std::vector<int> before;  // volumes of events at steps 0, 1, 2 ...
  std::vector<int> after;
};
// googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// CurveCase. Without it a failure would show the struct as raw bytes.
void PrintTo(const CurveCase& c, std::ostream* os) {
  *os << c.name;
}

class VolumeCurve : public ::testing::TestWithParam<CurveCase> {};

TEST_P(VolumeCurve, GivesItsValues) {
  const CurveCase& c = GetParam();
  auto song = NewSong();
  // Only the DefaultValue case expects this 77; the other curves must not pick it up.
  song->default_volume[2] = 77;
  // Even steps carry a note and odd steps don't, so the curve has to count both kinds of event.
  for (size_t i = 0; i < c.before.size(); ++i)
    AppendEvent(*song, 2, static_cast<int>(i), i % 2 ? NO_CHANGE : 40, 1, c.before[i]);
  // The sum is an int known only at run time, which brace initialization refuses to narrow, hence
  // the cast. The later tests add constants and need none.
  ASSERT_EQ(ChangeVolume(*song, {2, 0, 100, 1, static_cast<uint8_t>(kCurveModeBase + c.curve)}), 1);
  EXPECT_EQ(Volumes(*song, 2), c.after);
}

// A volume of 255 stays as it is but still takes up a position: FadeOutLinear has n = 4 and gives
// 200 * (4 - i) / 4, so 200, 150, then 50 at i = 3. That fade divides by n and stops short of 0
// here, while FadeInLinear divides by n - 1 and ends on the full 100. Nor does 255 count as the
// peak: in FadeInSlowPeakSetsTheScale V is 25, giving 25 * 4 / 9 = 11 at i = 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, VolumeCurve,
    ::testing::Values(
        CurveCase{"FadeOutLinear", kFadeOutLinear, {200, 100, 255, 150}, {200, 150, 255, 50}},
        CurveCase{"FadeInLinear", kFadeInLinear, {100, 100, 100, 100, 100}, {0, 25, 50, 75, 100}},
        CurveCase{"FadeInLinearOne", kFadeInLinear, {120}, {120}},
        CurveCase{"FadeOutSlowSix",
                  kFadeOutSlow,
                  {200, 200, 200, 200, 200, 200},
                  {200, 195, 179, 149, 95, 0}},
        CurveCase{"FadeOutVerySlowFive",
                  kFadeOutVerySlow,
                  {200, 200, 200, 200, 200},
                  {200, 199, 193, 165, 51}},
        CurveCase{"FadeOutVerySlowThree", kFadeOutVerySlow, {200, 200, 200}, {200, 197, 151}},
        CurveCase{"FadeOutFast", kFadeOutFast, {200, 200, 200, 200}, {200, 87, 33, 7}},
        CurveCase{"FadeOutVeryFast", kFadeOutVeryFast, {200, 200, 200, 200}, {200, 43, 7, 0}},
        CurveCase{"SCurve", kFadeOutSCurve, {200, 200, 200, 200, 200}, {200, 189, 147, 100, 25}},
        CurveCase{"SmallAtEnd",
                  kFadeOutSmallAtEnd,
                  {100, 100, 100, 100, 100, 100},
                  {100, 100, 100, 92, 87, 55}},
        CurveCase{"SmallAtEndTakesTheFirst", kFadeOutSmallAtEnd, {80, 200, 200}, {80, 76, 69}},
        CurveCase{"TremoloDecay", kTremoloDecay, {200, 200, 200, 200}, {205, 181, 150, 34}},
        CurveCase{"TremoloNeedsTwo", kTremoloDecay, {200}, {200}},
        CurveCase{"StartToEnd", kFadeStartToEnd, {200, 10, 100}, {200, 150, 100}},
        CurveCase{"FadeInSlow", kFadeInSlow, {200, 200, 200}, {0, 50, 200}},
        CurveCase{
            "FadeInSlowFourReachesThePeak", kFadeInSlow, {100, 100, 100, 100}, {0, 11, 44, 100}},
        CurveCase{"FadeInSlowPeakSetsTheScale", kFadeInSlow, {25, 255, 10, 25}, {0, 255, 11, 25}},
        CurveCase{"DefaultValue", kDefaultValue, {10, 255, 30}, {77, 255, 77}},
        CurveCase{"NothingToShape", kFadeOutLinear, {255, 255}, {255, 255}}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// Fade In (slow) is V / (n - 1)^2 times i^2, truncated once: rounding on the way lands just
// below whole values (four events at 100 ended at 99, six at 29 at 28), and the last event
// always reaches V.
TEST(VolumeCurve, FadeInSlowSweep) {
  auto song = NewSong();
  // Starts at 2 because the expected value divides by (n - 1)^2, which is 0 for a single event.
  for (int n = 2; n <= 16; ++n) {
    // Stops at 254 because 255 is left alone by the curves.
    for (int v = 0; v <= 254; ++v) {
      // One song serves the whole sweep, so the events of the previous pass must go before new
      // ones are appended.
      DeleteRange(*song, 0, 0, 100);
      for (int i = 0; i < n; ++i) AppendEvent(*song, 0, i, NO_CHANGE, 1, v, NO_CHANGE);
      ASSERT_EQ(ChangeVolume(*song, {0, 0, 100, 1, kCurveModeBase + kFadeInSlow}), 1);
      const std::vector<int> got = Volumes(*song, 0);
      for (int i = 0; i < n; ++i) {
        // Multiplying before dividing truncates once: n = 4 and V = 100 give 0, 11, 44, 100.
        const int expected = v * i * i / ((n - 1) * (n - 1));
        ASSERT_EQ(got[static_cast<size_t>(i)], expected) << "n " << n << " V " << v << " i " << i;
      }
      ASSERT_EQ(got.back(), v) << "n " << n;
    }
  }
  EXPECT_EQ(CheckSongLists(*song), "");
}

TEST(VolumeCurve, OutsideTheRangeNothingChanges) {
  auto song = NewSong();
  for (int i = 0; i < 6; ++i) AppendEvent(*song, 0, i * 4, 40, 1, 200);
  // Both ends of the range count, so steps 4, 8 and 12 are shaped as three events: 200 * (3 - i) /
  // 3 gives 200, 133, 66.
  ASSERT_EQ(ChangeVolume(*song, {0, 4, 12, 1, kCurveModeBase + kFadeOutLinear}), 1);
  EXPECT_EQ(Volumes(*song, 0), (std::vector<int>{200, 200, 133, 66, 200, 200}));
  EXPECT_EQ(ChangeVolume(*song, {0, 30, 40, 1, kCurveModeBase + kFadeOutLinear}), 0);
  // The result 1 doesn't mean that a volume changed: an unknown curve over existing events still
  // returns it, while the empty range above returns 0.
  EXPECT_EQ(ChangeVolume(*song, {0, 0, 40, 1, kCurveModeBase}), 1) << "no curve 0";
  EXPECT_EQ(Volumes(*song, 0)[0], 200);
}

TEST(VolumeCurve, RandomStaysAtOrBelow250AndRepeats) {
  auto song = NewSong();
  // 248 lies just under the limit, so a random rise would soon pass 250 if it weren't held.
  for (int i = 0; i < 400; ++i) AppendEvent(*song, 0, i, 40, 1, i % 3 == 2 ? 255 : 248);
  const RangeArgs args{0, 0, 1000, 1, kCurveModeBase + kRandom};
  ProcessRandom().Reseed(1);
  ASSERT_EQ(ChangeVolume(*song, args), 1);
  const auto first = Volumes(*song, 0);
  // Without this check a curve that did nothing would pass, since 248 is already below 250.
  bool moved = false;
  for (size_t i = 0; i < first.size(); ++i) {
    if (i % 3 == 2) {
      EXPECT_EQ(first[i], 255);
    } else {
      EXPECT_LE(first[i], 250);
      moved = moved || first[i] != 248;
    }
  }
  EXPECT_TRUE(moved);
  // The second run must start from the same volumes. Writing to the pool by index relies on the
  // events sitting in slots 0 to 399 in the order they were appended.
  for (int i = 0; i < 400; ++i)
    song->Pool(0).notes[static_cast<size_t>(i)].volume = i % 3 == 2 ? 255 : 248;
  // The generator is shared state that the first run advanced, so it needs the same seed again.
  ProcessRandom().Reseed(1);
  ChangeVolume(*song, args);
  EXPECT_EQ(Volumes(*song, 0), first);
}

TEST(AddVolumeEvents, FadeOutLinearShapesEachNote) {
  auto song = NewSong();
  AppendEvent(*song, 0, 0, 40, 4, 200);
  AppendEvent(*song, 0, 10, 41, 3, 90);
  // 60 is also the curve's value here, 90 * 2 / 3, so this shows that step 11 gets no second
  // event.
  AppendEvent(*song, 0, 11, NO_CHANGE, 1, 60, NO_CHANGE);  // inside the second note
  ASSERT_EQ(AddVolumeEvents(*song, 0, 0, 100, kFadeOutLinear), 1);
  EXPECT_EQ(Events(*song, 0), (std::vector<Event>{{0, 40, 4, 200, 6},
                                                  {1, NO_CHANGE, 1, 150, NO_CHANGE},
                                                  {2, NO_CHANGE, 1, 100, NO_CHANGE},
                                                  {3, NO_CHANGE, 1, 50, NO_CHANGE},
                                                  {10, 41, 3, 90, 6},
                                                  {11, NO_CHANGE, 1, 60, NO_CHANGE},
                                                  {12, NO_CHANGE, 1, 30, NO_CHANGE}}));
  EXPECT_EQ(CheckSongLists(*song), "");
  // Three events were appended and four added, at steps 1, 2, 3 and 12.
  EXPECT_EQ(CountPoolUsage(*song, 0).used, 7);
}

TEST(AddVolumeEvents, SmallAtEndFillsOnlyTheLastThreeSteps) {
  auto song = NewSong();
  AppendEvent(*song, 0, 0, 40, 10, 100);
  // The curve leaves steps 1 to 6 at the note's own 100, and no events are spent on them.
  ASSERT_EQ(AddVolumeEvents(*song, 0, 0, 100, kFadeOutSmallAtEnd), 1);
  EXPECT_EQ(Events(*song, 0), (std::vector<Event>{{0, 40, 10, 100, 6},
                                                  {7, NO_CHANGE, 1, 92, NO_CHANGE},
                                                  {8, NO_CHANGE, 1, 87, NO_CHANGE},
                                                  {9, NO_CHANGE, 1, 55, NO_CHANGE}}));
  EXPECT_EQ(CheckSongLists(*song), "");
}

TEST(AddVolumeEvents, FillingStopsAtTheRangeButTheCurveCoversTheNote) {
  auto song = NewSong();
  AppendEvent(*song, 0, 0, 40, 8, 160);
  // The divisor is the four events, not the eight steps of the note: 160 * 3 / 4 = 120 at step 1,
  // where eight would give 140.
  ASSERT_EQ(AddVolumeEvents(*song, 0, 0, 3, kFadeOutLinear), 1);
  // Events at 1..3 only; the curve runs over the note's span, which holds four events.
  EXPECT_EQ(Volumes(*song, 0), (std::vector<int>{160, 120, 80, 40}));
  EXPECT_EQ(AddVolumeEvents(*song, 0, 50, 60, kFadeOutLinear), 0);
  EXPECT_EQ(AddVolumeEvents(*song, 5, 0, 60, kFadeOutLinear), 0);
}

TEST(AddVolumeEvents, ClearRemovesOnlyWhatLiesInsideNotes) {
  auto song = NewSong();
  AppendEvent(*song, 0, 0, 40, 4, 200);
  AppendEvent(*song, 0, 1, NO_CHANGE, 1, 50, NO_CHANGE);
  // Carries no volume, yet it is removed too: clearing goes by position inside a note.
  AppendEvent(*song, 0, 3, NO_CHANGE, 1, NO_CHANGE, 2);
  AppendEvent(*song, 0, 5, NO_CHANGE, 1, 70, NO_CHANGE);  // between notes: stays
  AppendEvent(*song, 0, 8, 41, 3, 200);
  AppendEvent(*song, 0, 9, NO_CHANGE, 1, 40, NO_CHANGE);
  AppendEvent(*song, 0, 20, 42, 4, 200);  // outside the range
  AppendEvent(*song, 0, 21, NO_CHANGE, 1, 40, NO_CHANGE);
  ASSERT_EQ(AddVolumeEvents(*song, 0, 0, 12, kClearVolumeEvents), 1);
  EXPECT_EQ(Events(*song, 0), (std::vector<Event>{{0, 40, 4, 200, 6},
                                                  {5, NO_CHANGE, 1, 70, NO_CHANGE},
                                                  {8, 41, 3, 200, 6},
                                                  {20, 42, 4, 200, 6},
                                                  {21, NO_CHANGE, 1, 40, NO_CHANGE}}));
  EXPECT_EQ(CheckSongLists(*song), "");
  // Eight were appended and those at steps 1, 3 and 9 removed, so their slots must be back in the
  // pool.
  EXPECT_EQ(CountPoolUsage(*song, 0).used, 5);
}

TEST(AddVolumeEvents, FullPoolStopsAndKeepsWhatWasAdded) {
  auto song = NewSong();
  AppendEvent(*song, 0, 0, 40, 10, 200);
  // Together with the long note this leaves three free slots for the nine steps to fill. The
  // filler starts at step 100 to stay out of the range.
  for (int i = 0; i < NOTES_PER_TRACK - 4; ++i) AppendEvent(*song, 0, 100 + i, 40, 1);
  // Here 0 doesn't mean an untouched song: the three events that fitted remain, making four with
  // the note.
  EXPECT_EQ(AddVolumeEvents(*song, 0, 0, 10, kFadeOutLinear), 0);
  EXPECT_EQ(CountEvents(*song, 0, 0, 10), 4);
  EXPECT_EQ(CheckSongLists(*song), "");
  EXPECT_EQ(CountPoolUsage(*song, 0).free, 0);
}

}  // namespace
}  // namespace zym

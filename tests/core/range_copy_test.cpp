// Copying ranges and inserting and removing time.
#include <gtest/gtest.h>

#include "core/list_check.h"
#include "core/range_ops.h"
#include "core/song_file.h"
#include "support/song_fixtures.h"

namespace zym {
namespace {

using test::AppendEvent;
using test::Event;
using test::Events;
using test::NewSong;

// Reduces a track to its start steps in list order, for tests in which only the places matter.
std::vector<int> Positions(const SongData& song, int track) {
  std::vector<int> out;
  for (const Event& e : Events(song, track)) out.push_back(std::get<0>(e));
  return out;
}

// Pool usage and the list agree, and the lists keep their invariants.
void ExpectSound(const SongData& song, int track) {
  // A record taken from the pool but never linked into the list would make the used count larger
  // than the number of events, so the second check catches leaks that the list check alone could
  // not show.
  EXPECT_EQ(CheckSongLists(song), "");
  EXPECT_EQ(CountPoolUsage(song, track).used, CountEvents(song, track));
}

TEST(CopyRange, ThreeCopiesReplaceWhatLayInTheDestination) {
  auto song = NewSong();
  AppendEvent(*song, 0, 0, 40, 4);
  AppendEvent(*song, 0, 8, 42, 4);
  AppendEvent(*song, 0, 33, 50, 2);  // inside the destination: goes
  AppendEvent(*song, 0, 79, 51, 1);  // last destination step: goes
  AppendEvent(*song, 0, 80, 52, 1);  // just after: stays
  // The fields are source track, first and last source step, destination track, destination step
  // and number of copies. Three copies of 16 steps starting at 32 cover 32..79, which is why 33
  // and 79 go and 80 stays.
  ASSERT_EQ(CopyRange(*song, {0, 0, 15, 0, 32, 3}), 1);
  EXPECT_EQ(Positions(*song, 0), (std::vector<int>{0, 8, 32, 40, 48, 56, 64, 72, 80}));
  // Index 3 is step 40, the first copy of the event at step 8, so it carries that event's key 42.
  EXPECT_EQ(std::get<1>(Events(*song, 0)[3]), 42);
  ExpectSound(*song, 0);
}

// Source and destination are the same steps here. The events must be read before the destination
// is cleared, or there would be nothing left to copy. Comparing whole events also covers the
// volume event at step 5 and the untouched note at 20.
TEST(CopyRange, OntoItselfLeavesTheTrackAsItWas) {
  auto song = NewSong();
  AppendEvent(*song, 2, 0, 40, 4, 100, 3);
  AppendEvent(*song, 2, 5, NO_CHANGE, 1, 50, NO_CHANGE);
  AppendEvent(*song, 2, 9, 41, 6);
  AppendEvent(*song, 2, 20, 41, 6);
  const auto before = Events(*song, 2);
  ASSERT_EQ(CopyRange(*song, {2, 0, 15, 2, 0, 1}), 1);
  EXPECT_EQ(Events(*song, 2), before);
  ExpectSound(*song, 2);
}

TEST(CopyRange, RefusesWithoutChangingAnything) {
  auto song = NewSong();
  AppendEvent(*song, 0, 20, 40, 4);
  // Lies at the start of the destination used below, so a call that cleared the destination before
  // checking its arguments would lose this event and fail the final comparison.
  AppendEvent(*song, 1, 40, 40, 4);
  const auto before = Events(*song, 1);
  EXPECT_EQ(CopyRange(*song, {0, 0, 15, 1, 40, 1}), 0) << "source range without events";
  EXPECT_EQ(CopyRange(*song, {0, 16, 31, 1, 40, 0}), 0) << "no copies";
  EXPECT_EQ(CopyRange(*song, {0, 16, 31, 1, 40, -2}), 0) << "negative count";
  // The range is 16 steps long, so a copy starting 2 steps before the limit would run past it.
  EXPECT_EQ(CopyRange(*song, {0, 16, 31, 1, kMaxEventPos - 2, 1}), 0) << "beyond the song";
  EXPECT_EQ(CopyRange(*song, {0, 16, 31, 1, -30, 1}), 0) << "before step 0";
  EXPECT_EQ(Events(*song, 1), before);
}

TEST(CopyRange, CopiesOverlapUntilFixOverlaps) {
  auto song = NewSong();
  AppendEvent(*song, 0, 0, 40, 20);
  ASSERT_EQ(CopyRange(*song, {0, 0, 15, 0, 16, 2}), 1);
  // The source note is 20 steps long in a 16-step range, and a copy keeps the full length: the one
  // at 16 would sound until step 35. FixOverlaps then cuts the first two notes to 16 steps, while
  // the last has no successor and keeps 20.
  EXPECT_NE(CheckTrackList(*song, 0), "") << "the copy at 16 reaches into the one at 32";
  FixOverlaps(*song, 0);
  EXPECT_EQ(Events(*song, 0),
            (std::vector<Event>{{0, 40, 16, 200, 6}, {16, 40, 16, 200, 6}, {32, 40, 20, 200, 6}}));
  ExpectSound(*song, 0);
}

TEST(CopyRange, ExhaustedPoolGivesEveryTakenRecordBack) {
  auto song = NewSong();
  // Source on track 0: 16 events. Destination track 1 has room for 10 only.
  for (int i = 0; i < 16; ++i) AppendEvent(*song, 0, i, 40, 1);
  // These events start at step 1000, outside the destination 0..15, so clearing the destination
  // frees no records and the copy has 10 for the 16 it needs.
  for (int i = 0; i < NOTES_PER_TRACK - 10; ++i) AppendEvent(*song, 1, 1000 + i, 30, 1);
  AppendEvent(*song, 0, 500, 41, 1);  // outside the source range
  EXPECT_EQ(CopyRange(*song, {0, 0, 15, 1, 0, 1}), 0);
  EXPECT_EQ(CountEvents(*song, 1), NOTES_PER_TRACK - 10);
  ExpectSound(*song, 1);
  // Every record not in use is a free one again, whole.
  for (const Note& n : song->Pool(1).notes)
    if (n.length == 0) EXPECT_EQ(n, kFreeNote);
  // The records are usable again: a copy that fits still works.
  EXPECT_EQ(CopyRange(*song, {0, 0, 9, 1, 0, 1}), 1);
  // The failed copy asked for 16 records; this one takes exactly the 10 that are free, so a single
  // lost record would make it fail.
  ExpectSound(*song, 1);
}

TEST(CopyRange, RunningOutKeepsTheClearedDestinationAndNothingElse) {
  auto song = NewSong();
  for (int i = 0; i < NOTES_PER_TRACK; ++i) AppendEvent(*song, 3, i * 2, 40, 1);
  // Steps 0..15 hold 8 events; 8180..8195 holds 6 (8180 to 8190), so 2 records are missing.
  EXPECT_EQ(CopyRange(*song, {3, 0, 15, 3, 8180, 1}), 0);
  // Unlike a refused argument, running out of records comes after the clearing: the 6 events from
  // step 8180 on are gone, and 8178 is now the last.
  EXPECT_EQ(CountEvents(*song, 3), NOTES_PER_TRACK - 6);
  EXPECT_EQ(Positions(*song, 3).back(), 8178);
  ExpectSound(*song, 3);
  // Two copies of 0..15 onto 100..131 free 16 records and need 16: that fits.
  ASSERT_EQ(CopyRange(*song, {3, 0, 15, 3, 100, 2}), 1);
  EXPECT_EQ(CountEvents(*song, 3), NOTES_PER_TRACK - 6);
  ExpectSound(*song, 3);
}

TEST(TimeShift, InsertMovesLaterEventsAndRemoveCloses) {
  auto song = NewSong();
  AppendEvent(*song, 0, 0, 40, 8);  // reaches into the inserted gap and keeps its length
  AppendEvent(*song, 0, 16, 41, 4);
  AppendEvent(*song, 0, 20, NO_CHANGE, 1, 90, NO_CHANGE);
  AppendEvent(*song, 0, 32, 42, 4);
  // Steps 4 to 11 inclusive are 8 steps, so the events at 16, 20 and 32 move to 24, 28 and 40. The
  // first note starts before the gap and stays where it is.
  ASSERT_EQ(InsertTime(*song, 0, 4, 11), 1);
  EXPECT_EQ(Events(*song, 0), (std::vector<Event>{{0, 40, 8, 200, 6},
                                                  {24, 41, 4, 200, 6},
                                                  {28, NO_CHANGE, 1, 90, NO_CHANGE},
                                                  {40, 42, 4, 200, 6}}));
  ExpectSound(*song, 0);
  ASSERT_EQ(RemoveTime(*song, 0, 4, 11), 1);
  EXPECT_EQ(Positions(*song, 0), (std::vector<int>{0, 16, 20, 32}));
  ExpectSound(*song, 0);
  // Takes out 4 steps: the note at 16 lies inside and is dropped, and the events at 20 and 32
  // close up to 16 and 28.
  ASSERT_EQ(RemoveTime(*song, 0, 14, 17), 1) << "removes the note at 16";
  EXPECT_EQ(Positions(*song, 0), (std::vector<int>{0, 16, 28}));
  ExpectSound(*song, 0);
}

TEST(TimeShift, RefusesRatherThanLoseEventsWhenThePoolIsFull) {
  auto song = NewSong();
  for (int i = 0; i < NOTES_PER_TRACK; ++i) AppendEvent(*song, 5, i, 40, 1);
  const auto before = Events(*song, 5);
  // All records are in use, so the call has to refuse before it touches the list; the comparison
  // below would show even one lost event.
  EXPECT_EQ(InsertTime(*song, 5, 0, 3), 0);
  EXPECT_EQ(Events(*song, 5), before);
  EXPECT_EQ(InsertTime(*song, 5, 10, 9), 0) << "an empty range";
  EXPECT_EQ(Events(*song, 5), before);
  // Removing time frees records first, so it works on a full pool.
  ASSERT_EQ(RemoveTime(*song, 5, 0, 3), 1);
  EXPECT_EQ(CountEvents(*song, 5), NOTES_PER_TRACK - 4);
  // The events at 0..3 are removed and the one from step 4 now stands at 0, leaving no gap at the
  // front.
  EXPECT_EQ(Positions(*song, 5).front(), 0);
  ExpectSound(*song, 5);
}

TEST(TimeShift, EventsBeyond512MeasuresStayOutside) {
  auto song = NewSong();
  // 512 measures of 16 steps are 8192 steps. The note at 10 moves by 16 to 26, while the one at
  // 8292 lies past that limit and keeps its place.
  const int32_t extent = 16 * 512;
  AppendEvent(*song, 0, 10, 40, 1);
  AppendEvent(*song, 0, extent + 100, 41, 1);
  ASSERT_EQ(InsertTime(*song, 0, 0, 15), 1);
  EXPECT_EQ(Positions(*song, 0), (std::vector<int>{26, extent + 100}));
  ExpectSound(*song, 0);
}

}  // namespace
}  // namespace zym

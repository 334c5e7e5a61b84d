// What a successful OK of a range edit dialog does to the song and its history.
#include "dialog_models/range_dialog_model.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/list_check.h"
#include "range_dialog_fixture.h"

namespace zym::range_dialog_test {
namespace {

// Drives copy, bulk copy, pan, volume, transpose, delete and swap through the dialog model as a
// user would: open it, type into numbered fields, press OK. The tests expect the notice of that
// edit, changes to just the events in range, and one snapshot per OK, which the last test walks
// back with Undo. Measures in the fields are 16 steps long here. Track fields count from 1 and
// take letters for the drum tracks, while the song's own calls count from 0. Table tests build a
// new song for each case, and a host to go with it.
TEST_F(RangeDialogTest, CopyOpensOnTheSelectionAndCopiesIt) {
  song->current_track = 2;
  AppendEvent(*song, 2, 16, 40, 4);
  AppendEvent(*song, 2, 30, 41, 2);
  AppendEvent(*song, 2, 47, 42, 1);
  AppendEvent(*song, 2, 48, 43, 1);   // after the selection
  AppendEvent(*song, 2, 130, 44, 1);  // in the destination: cleared
  AppendEvent(*song, 2, 160, 45, 1);  // after the destination: kept
  Select(2, 16, 47);
  RangeDialogModel model = Open(Kind::kCopy);
  // The selection 16 to 47 is shown as measure 1 step 0 up to measure 3 step 0. The end is
  // exclusive: 3 * 16 = 48, one past the last step selected.
  EXPECT_EQ(model.Field(1027), "1");
  EXPECT_EQ(model.Field(1028), "0");
  EXPECT_EQ(model.Field(1020), "3");
  EXPECT_EQ(model.Field(1021), "0");
  // Measure 8 step 0 is step 8 * 16 = 128, so events move by 112 and the 32 steps copied cover 128
  // to 159.
  model.SetField(1022, "8");
  model.SetField(1023, "0");

  const DialogNotice notice = model.Ok(host);
  EXPECT_EQ(notice.text, 8);
  EXPECT_EQ(notice.caption, 36);
  EXPECT_TRUE(notice.applied);
  EXPECT_EQ(Positions(2), (std::vector<int>{16, 30, 47, 48, 128, 142, 159, 160}));
  // Index 4 is position 128. Key 40 shows it to be the copy of the event at 16.
  EXPECT_EQ(std::get<1>(Events(*song, 2)[4]), 40);
  EXPECT_EQ(host.snapshots, 1);
  EXPECT_EQ(host.redraws, 1);

  // OK again, to another track typed by its letter: a second undo step.
  model.SetField(1005, " q");
  // The model stays usable after OK: the source and destination measures still hold, and only the
  // target track differs. The space is skipped and q names track index 8.
  EXPECT_EQ(model.Ok(host).text, 8);
  EXPECT_EQ(Positions(8), (std::vector<int>{128, 142, 159}));
  EXPECT_EQ(host.snapshots, 2);
  EXPECT_EQ(CheckSongLists(*song), "");
}

TEST_F(RangeDialogTest, CopyRepairsTheOverlapsItMakes) {
  AppendEvent(*song, 0, 0, 40, 20);  // reaches past its measure
  // Measure 0 of track 0 is pasted twice from measure 1 on, so the copies start at 16 and 32.
  RangeDialogModel model = Open(
      Kind::kCopy, {{1026, "1"}, {1027, "0"}, {1020, "1"}, {1005, "1"}, {1022, "1"}, {1025, "2"}});
  ASSERT_EQ(model.Ok(host).text, 8);
  const auto events = Events(*song, 0);
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(std::get<0>(events[1]), 16);
  // At its full length of 20 the first copy would end at 36, past the start of the second at 32.
  // The last copy has nothing after it and keeps 20.
  EXPECT_EQ(std::get<2>(events[1]), 16) << "shortened to meet the second copy";
  EXPECT_EQ(std::get<2>(events[2]), 20);
  EXPECT_EQ(CheckSongLists(*song), "");
}

struct BulkCase {
  const char* what;
  std::vector<int> ticked;  // empty: all
  // Presses the button that leaves just the song's current track ticked, which is 9 in this test.
  bool current_button;
  // Unticks every box before the ticked list is applied. Without it the boxes keep their opening
  // state, all ticked; with it and an empty list, no track is copied.
  bool clear_all;
  std::set<int> copied;
};

TEST_F(RangeDialogTest, BulkCopyCopiesEachTickedTrackOntoItself) {
  std::set<int> all;
  for (int t = 0; t < kTrackCount; ++t) all.insert(t);
  const std::vector<BulkCase> cases = {
      {"all", {}, false, false, all},
      {"current", {}, true, false, {9}},
      {"two boxes", {2, 15}, false, true, {2, 15}},
      {"none: only the snapshot", {}, false, true, {}},
  };
  for (const BulkCase& c : cases) {
    SCOPED_TRACE(c.what);
    song = NewSong();
    // The host is tied to the song it is built with, so replacing the song calls for a new one.
    // Its counters also start at zero, which lets each case expect exactly one snapshot.
    FakeHost fresh(*song);
    song->current_track = 9;
    for (int t = 0; t < kTrackCount; ++t) AppendEvent(*song, t, 3, 40, 1);
    RangeDialogModel model(Kind::kBulkCopy, *song, sel, "0");
    // Measure 0 goes to measure 4, so the event at 3 gains a copy at 4 * 16 + 3 = 67.
    for (const auto& [id, text] : Fields{{1020, "1"}, {1022, "4"}}) model.SetField(id, text);
    if (c.current_button) model.TickCurrent();
    if (c.clear_all)
      for (int t = 0; t < kTrackCount; ++t) model.SetTicked(t, false);
    for (int t : c.ticked) model.SetTicked(t, true);
    const DialogNotice notice = model.Ok(fresh);
    EXPECT_EQ(notice.text, 8);
    // Holds for the case with no track ticked too: that OK still succeeds and still takes its undo
    // step.
    EXPECT_EQ(fresh.snapshots, 1);
    for (int t = 0; t < kTrackCount; ++t) {
      const std::vector<int> expected =
          c.copied.contains(t) ? std::vector<int>{3, 67} : std::vector<int>{3};
      EXPECT_EQ(Positions(*song, t), expected) << t;
    }
  }
}

// One edit and what it does to a single field of the events in range. The before value is also
// what the events just outside must keep.
struct ValueCase {
  Kind kind;
  std::string value;
  RangeDirection direction;
  int field;  // 1 key, 3 volume, 4 pan
  int before;
  int after;
};

TEST_F(RangeDialogTest, PanVolumeAndTransposeChangeMeasuresFromTo) {
  // A volume amount of 300 counts as 44, so 100 becomes 144 or 56. Pan and key stop at a limit:
  // pan 2 up 20 gives 12, not 22, and key 40 down 300 gives 0, not a negative key.
  const std::vector<ValueCase> cases = {
      {Kind::kVolume, "300", RangeDirection::kUp, 3, 100, 144},  // 300 mod 256
      {Kind::kVolume, "300", RangeDirection::kDown, 3, 100, 56},
      {Kind::kVolume, "5", RangeDirection::kDown, 3, 100, 95},
      {Kind::kPan, "254", RangeDirection::kUp, 4, 2, 10},  // mirrored
      {Kind::kPan, "1", RangeDirection::kDown, 4, 2, 1},
      {Kind::kPan, "20", RangeDirection::kUp, 4, 2, 12},
      {Kind::kTranspose, "12", RangeDirection::kUp, 1, 40, 52},
      {Kind::kTranspose, "300", RangeDirection::kDown, 1, 40, 0},
  };
  const std::map<Kind, int> success = {{Kind::kPan, 5}, {Kind::kVolume, 6}, {Kind::kTranspose, 4}};
  // The index of std::get must be a compile-time constant, so the field number from the table is
  // mapped by a switch.
  const auto value = [](const test::Event& e, int field) {
    switch (field) {
      case 1:
        return std::get<1>(e);
      case 3:
        return std::get<3>(e);
      default:
        return std::get<4>(e);
    }
  };
  for (const ValueCase& c : cases) {
    SCOPED_TRACE(std::string(ResourceName(c.kind)) + " " + c.value);
    song = NewSong();
    FakeHost fresh(*song);
    // Measures 1 to 2 cover steps 16 to 31; 15 and 32 lie just outside.
    for (int p : {15, 16, 31, 32}) AppendEvent(*song, 4, p, 40, 1, 100, 2);
    RangeDialogModel model(c.kind, *song, sel, "0");
    // Track 5 in the dialog is index 4 in the song. Field 1004 holds the amount in these three
    // dialogs.
    for (const auto& [id, text] : Fields{{1032, "5"}, {1033, "1"}, {1022, "2"}, {1004, c.value}})
      model.SetField(id, text);
    model.SetDirection(c.direction);
    const DialogNotice notice = model.Ok(fresh);
    EXPECT_EQ(notice.text, success.at(c.kind));
    EXPECT_EQ(notice.caption, 36);
    EXPECT_EQ(fresh.snapshots, 1);
    EXPECT_EQ(fresh.redraws, 1);
    const auto events = Events(*song, 4);
    EXPECT_EQ(value(events[0], c.field), c.before);
    EXPECT_EQ(value(events[1], c.field), c.after);
    EXPECT_EQ(value(events[2], c.field), c.after);
    EXPECT_EQ(value(events[3], c.field), c.before);
  }
}

TEST_F(RangeDialogTest, DeleteRemovesTheMeasuresFromToExclusive) {
  for (int p : {31, 32, 40, 47, 48}) AppendEvent(*song, 5, p, 40, 1);
  // Same position on a neighbouring track: it must survive, since the delete is for one track.
  AppendEvent(*song, 4, 32, 40, 1);
  // Here 1004 is the track, not an amount. Measures 2 to 3 cover steps 32 to 47, so 31 and 48
  // stay.
  RangeDialogModel model = Open(Kind::kDelete, {{1004, "6"}, {1018, "2"}, {1019, "3"}});
  const DialogNotice notice = model.Ok(host);
  EXPECT_EQ(notice.text, 25);
  EXPECT_EQ(notice.caption, 36);
  EXPECT_EQ(Positions(5), (std::vector<int>{31, 48}));
  EXPECT_EQ(Positions(4), (std::vector<int>{32}));
  EXPECT_EQ(host.snapshots, 1);
  EXPECT_EQ(CheckSongLists(*song), "");
}

// The two tracks as typed, their indexes in the song, and the voices the host must be told to
// rebuild.
struct SwapCase {
  std::string left;
  std::string right;
  int a;
  int b;
  std::vector<int> rebuilt;
};

TEST_F(RangeDialogTest, SwapExchangesTracksAndRebuildsBothVoices) {
  const std::vector<SwapCase> cases = {
      {"2", "4", 1, 3, {1, 3}},    // two melody tracks
      {"w", "U", 9, 14, {9, 14}},  // two drum tracks
      {"8", "t", 7, 12, {7, 12}},  // a waveform number onto a drum track
      {"3", " 3", 2, 2, {2}},      // onto itself: one rebuild, nothing moves
  };
  for (const SwapCase& c : cases) {
    SCOPED_TRACE(c.left + " " + c.right);
    song = NewSong();
    FakeHost fresh(*song);
    song->Track(c.a).instrument = 77;
    // When a track is swapped with itself, a plain 5 would overwrite the 77 just set, and the
    // instrument check after OK would fail.
    song->Track(c.b).instrument = c.a == c.b ? 77 : 5;
    AppendEvent(*song, c.a, 10, 40, 1);
    AppendEvent(*song, c.b, 20, 41, 1);
    // Taken before OK and compared crosswise after it. In the self-swap case both lists are the
    // same track with both events, so the checks mean that nothing moved.
    const auto events_a = Events(*song, c.a), events_b = Events(*song, c.b);
    RangeDialogModel model(Kind::kSwap, *song, sel, "0");
    model.SetField(1026, c.left);
    model.SetField(1005, c.right);
    const DialogNotice notice = model.Ok(fresh);
    EXPECT_EQ(notice.text, 40);
    EXPECT_EQ(notice.caption, 36);
    EXPECT_EQ(fresh.rebuilt, c.rebuilt);
    EXPECT_EQ(fresh.snapshots, 1);
    EXPECT_EQ(song->Track(c.b).instrument, 77);
    EXPECT_EQ(Events(*song, c.b), events_a);
    EXPECT_EQ(Events(*song, c.a), events_b);
    EXPECT_EQ(CheckSongLists(*song), "");
  }
}

TEST_F(RangeDialogTest, EachOkIsOneUndoStep) {
  AppendEvent(*song, 0, 0, 40, 1);
  AppendEvent(*song, 1, 0, 50, 1);
  song->Track(1).instrument = 9;
  const auto original = AllEvents();
  // A copy by value, so it keeps the header as it was. The swap moves instruments as well as
  // events, and Undo has to bring back both.
  const SongInfo original_info = song->info;

  RangeDialogModel copy =
      Open(Kind::kCopy, {{1026, "1"}, {1027, "0"}, {1020, "1"}, {1005, "1"}, {1022, "2"}});
  ASSERT_TRUE(copy.Ok(host).applied);
  const auto after_first = AllEvents();
  // Only the destination changes. The first OK put a copy at 2 * 16 = 32, this one adds 4 * 16 =
  // 64.
  copy.SetField(1022, "4");
  ASSERT_TRUE(copy.Ok(host).applied);
  RangeDialogModel swap = Open(Kind::kSwap, {{1026, "1"}, {1005, "2"}});
  ASSERT_TRUE(swap.Ok(host).applied);
  EXPECT_EQ(host.snapshots, 3);
  // The swap has carried the three events of track 0 over to track 1. This must hold before the
  // undo checks below mean anything.
  ASSERT_EQ(Positions(1), (std::vector<int>{0, 32, 64}));

  Undo(*song);
  EXPECT_EQ(song->Track(1).instrument, 9);
  EXPECT_EQ(Positions(0), (std::vector<int>{0, 32, 64}));
  // Takes back the second copy alone: the event at 64 goes and the one at 32 stays.
  Undo(*song);
  EXPECT_EQ(AllEvents(), after_first);
  Undo(*song);
  EXPECT_EQ(AllEvents(), original);
  EXPECT_EQ(song->info, original_info);
}

}  // namespace
}  // namespace zym::range_dialog_test

/*
 * Runs a song's undo history through real edits and checks both the state that comes back and the
 * flags for undo and redo. The fixture takes a snapshot and then places a note, and the tests step
 * with Undo and Redo and count the notes on track 0. That order matters, since Undo goes back to
 * the state the snapshot holds.
 */
#include <gtest/gtest.h>

#include "core/edit_history.h"
#include "support/song_fixtures.h"

namespace zym {
namespace {

using test::Events;

class History : public ::testing::Test {
 protected:
  void SetUp() override { song = test::NewSong(&rec); }
  // One change as the editor makes it: snapshot first, then a note at step n.
  int Change(int n) {
    // The result is 1 when undo becomes available, 2 when undo was available already and a redo
    // branch is dropped, and 0 when neither flag changes.
    const int result = TakeSnapshot(*song);
    PutNote(*song, n, 40);
    return result;
  }
  int Notes() const { return CountEvents(*song, 0); }

  test::RecordingListener rec;
  std::unique_ptr<SongData> song;
};

TEST_F(History, OneChangeUndoneAndRedone) {
  EXPECT_EQ(Change(0), 1);  // undo just became available
  EXPECT_EQ(Undo(*song), 2);
  EXPECT_EQ(Notes(), 0);
  EXPECT_EQ(song->history.can_undo, 0);
  EXPECT_EQ(song->history.can_redo, 1);
  EXPECT_TRUE(HistoryAtStart(song->history));
  EXPECT_EQ(Undo(*song), 1);  // nothing more
  EXPECT_EQ(Redo(*song), 2);
  EXPECT_EQ(Notes(), 1);
  EXPECT_EQ(song->history.can_redo, 0);
  EXPECT_EQ(song->history.can_undo, 1);
  EXPECT_EQ(Redo(*song), 1);
}

TEST_F(History, FortyChangesUndoThirtySteps) {
  for (int i = 0; i < 40; ++i) Change(i);
  int undone = 0;
  while (song->history.can_undo) {
    Undo(*song);
    ++undone;
  }
  // Ten of the forty snapshots have dropped out, so undo stops with 40 - 30 = 10 notes left and
  // the empty start is out of reach.
  EXPECT_EQ(undone, 30);
  EXPECT_EQ(Notes(), 10);
  EXPECT_FALSE(HistoryAtStart(song->history));  // the song stays modified
  int redone = 0;
  while (song->history.can_redo) {
    Redo(*song);
    ++redone;
  }
  EXPECT_EQ(redone, 30);
  EXPECT_EQ(Notes(), 40);
}

TEST_F(History, ThirtyChangesUndoAllTheWay) {
  // Exactly at the limit no snapshot has been lost, so the last undo reaches the empty song.
  for (int i = 0; i < 30; ++i) Change(i);
  int undone = 0;
  while (song->history.can_undo) {
    Undo(*song);
    ++undone;
  }
  EXPECT_EQ(undone, 30);
  EXPECT_EQ(Notes(), 0);
  EXPECT_TRUE(HistoryAtStart(song->history));
}

TEST_F(History, NewChangeDropsTheRedoBranch) {
  for (int i = 0; i < 4; ++i) Change(i);
  Undo(*song);
  Undo(*song);
  // Two notes are left after the undos and this adds a third. Undo was available already, so only
  // the loss of redo is reported.
  EXPECT_EQ(Change(10), 2);
  EXPECT_EQ(song->history.can_redo, 0);
  EXPECT_EQ(Redo(*song), 1);
  EXPECT_EQ(test::Events(*song, 0).size(), 3u);
  EXPECT_EQ(Change(11), 0);
}

TEST_F(History, ChangeAfterUndoingEverythingLeavesNothingToRedo) {
  Change(0);
  Undo(*song);  // back at the start: nothing to undo, one step to redo
  EXPECT_EQ(Change(5), 1);
  EXPECT_EQ(song->history.can_redo, 0);
  // The dropped branch is gone: Redo (its accelerator works while the item is grayed) must
  // not bring back an older state over the new change.
  EXPECT_EQ(Redo(*song), 1);
  EXPECT_EQ(Events(*song, 0).size(), 1u);
  EXPECT_EQ(std::get<0>(Events(*song, 0)[0]), 5);
}

TEST_F(History, CancelSnapshotRestoresTheHistory) {
  TakeSnapshot(*song);
  EXPECT_EQ(CancelSnapshot(*song), 2);  // no earlier snapshot: both menu items gray
  EXPECT_EQ(song->history.can_undo, 0);
  EXPECT_EQ(song->history.current, 0);
  Change(0);
  Change(1);
  TakeSnapshot(*song);
  EXPECT_EQ(CancelSnapshot(*song), 0);
  EXPECT_EQ(song->history.current, 2);
  EXPECT_EQ(song->history.top, 2);
  // Steps back over the second change; a cancelled snapshot left in the history would have made
  // this undo change nothing.
  Undo(*song);
  EXPECT_EQ(Notes(), 1);
}

TEST_F(History, UndoRestoresTheHeaderAndRebuildsVoicesButNotTrackState) {
  // Set to 1 before the snapshot and to 0 after it, so a mute state brought back by Undo would
  // show.
  song->muted[3] = 1;
  TakeSnapshot(*song);
  song->info.wait = 300;
  song->info.beats_per_measure = 3;
  song->info.loop_end = 99;
  song->Track(2).instrument = 50;
  song->Track(9).pipi = 1;
  song->default_pan[1] = 0;
  song->muted[3] = 0;
  song->current_track = 5;
  rec.calls.clear();
  Undo(*song);
  EXPECT_EQ(song->info.wait, 128);
  EXPECT_EQ(song->info.beats_per_measure, 4);
  EXPECT_EQ(song->info.loop_end, 4080);
  EXPECT_EQ(song->Track(2).instrument, 22);
  EXPECT_EQ(song->Track(9).pipi, 0);
  EXPECT_EQ(song->default_pan[1], 0);
  EXPECT_EQ(song->muted[3], 0);
  EXPECT_EQ(song->current_track, 5);
  ASSERT_EQ(rec.calls.size(), 16u);
  EXPECT_EQ(rec.calls[2], "melody 2 22 0");
  Redo(*song);
  EXPECT_EQ(song->Track(2).instrument, 50);
  EXPECT_EQ(song->info.wait, 300);
}

TEST_F(History, ClearHistoryEmptiesIt) {
  Change(0);
  Change(1);
  Undo(*song);
  ClearHistory(*song);
  EXPECT_EQ(song->history.can_undo, 0);
  EXPECT_EQ(song->history.can_redo, 0);
  EXPECT_EQ(Undo(*song), 1);
  // Clearing drops the steps, not the song: of two notes one was undone and the other stays.
  EXPECT_EQ(Notes(), 1);
}

}  // namespace
}  // namespace zym

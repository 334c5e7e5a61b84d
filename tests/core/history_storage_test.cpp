// The history's memory: a song that is only loaded and played holds no snapshot, each slot is
// set aside when the first snapshot goes into it, and slots kept from before a clear never
// leak their old states into undo.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/edit_history.h"
#include "core/song_file.h"
#include "support/song_fixtures.h"

namespace zym {
namespace {

int SlotsHeld(const SongData& song) {
  return static_cast<int>(std::count_if(song.history.slots.begin(), song.history.slots.end(),
                                        [](const auto& slot) { return slot != nullptr; }));
}

void Change(SongData& song, int n) {
  TakeSnapshot(song);
  PutNote(song, n, 40);
}

TEST(HistoryStorage, SlotsAreSetAsideOnlyAsSnapshotsAreTaken) {
  auto song = test::NewSong();
  ASSERT_TRUE(LoadSong(*song, test::DemoSongPath()));
  EXPECT_EQ(SlotsHeld(*song), 0);
  Change(*song, 0);
  Change(*song, 1);
  EXPECT_EQ(SlotsHeld(*song), 2);
  Undo(*song);  // the live state goes into the ring as well
  EXPECT_EQ(SlotsHeld(*song), 3);
  for (int i = 0; i < 40; ++i) Change(*song, 10 + i);
  EXPECT_EQ(SlotsHeld(*song), HISTORY_SLOTS);
}

TEST(HistoryStorage, AClearedHistoryReusesItsSlotsExactly) {
  auto song = test::NewSong();
  for (int i = 0; i < 40; ++i) Change(*song, i);  // every slot holds an old state
  ClearHistory(*song);
  const std::vector<test::Event> cleared = test::Events(*song, 0);
  Change(*song, 100);
  Change(*song, 101);
  while (song->history.can_undo) Undo(*song);
  EXPECT_EQ(test::Events(*song, 0), cleared);
  EXPECT_TRUE(HistoryAtStart(song->history));
  while (song->history.can_redo) Redo(*song);
  EXPECT_EQ(CountEvents(*song, 0), 42);
  EXPECT_EQ(SlotsHeld(*song), HISTORY_SLOTS);
}

}  // namespace
}  // namespace zym

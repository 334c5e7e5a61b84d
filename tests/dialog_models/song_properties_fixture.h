// The Song Properties model tests' fixture: a host that records what OK asks of the editor,
// and a song whose listener records the voices rebuilt.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "dialog_models/song_properties_model.h"
#include "support/song_fixtures.h"

namespace zym::song_properties_test {

namespace id = song_properties_ids;
using Fields = std::map<int, std::string>;

struct FakeHost : SongPropertiesHost {
  explicit FakeHost(SongData& s) : song(s) {}
  void TakeSnapshot() override {
    ++snapshots;
    ::zym::TakeSnapshot(song);
  }
  void SongChanged() override { ++redraws; }
  SongData& song;
  int snapshots = 0;
  int redraws = 0;
};

class SongPropertiesTest : public ::testing::Test {
 protected:
  SongPropertiesModel Open(const Fields& typed = {}) {
    SongPropertiesModel model(*song, precise);
    for (const auto& [field, text] : typed) model.SetField(field, text);
    return model;
  }
  void SetGrid(int beats, int steps) {
    song->info.beats_per_measure = static_cast<uint8_t>(beats);
    song->info.steps_per_beat = static_cast<uint8_t>(steps);
  }
  void ExpectRefused(const SongPropertiesOk& result, PropertiesNotice notice) {
    EXPECT_FALSE(result.close);
    EXPECT_EQ(result.notices, std::vector<PropertiesNotice>{notice});
    EXPECT_EQ(song->info, before) << "a refused OK changes nothing";
    EXPECT_EQ(host.snapshots, 0);
    EXPECT_EQ(host.redraws, 0);
    EXPECT_TRUE(listener.calls.empty());
  }
  // Forgets the calls that making the song caused and notes the header to compare with.
  void Settle() {
    listener.calls.clear();
    before = song->info;
  }

  test::RecordingListener listener;
  std::unique_ptr<SongData> song = test::NewSong(&listener);
  bool precise = false;
  FakeHost host{*song};
  SongInfo before;
};

}  // namespace zym::song_properties_test

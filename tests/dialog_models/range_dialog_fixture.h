// The range edit dialogs' model tests' fixture: a host that records what OK asks of the
// editor, and a song with a selection to open the dialogs on.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "dialog_models/range_dialog_model.h"
#include "support/song_fixtures.h"

namespace zym::range_dialog_test {

using test::AppendEvent;
using test::Events;
using test::NewSong;
using Kind = RangeDialogKind;
using Fields = std::map<int, std::string>;

// Records what OK asks of the editor; the snapshot is a real one, so undo can be checked.
struct FakeHost : RangeDialogHost {
  explicit FakeHost(SongData& s) : song(s) {}
  void TakeSnapshot() override {
    ++snapshots;
    ::zym::TakeSnapshot(song);
  }
  void SongChanged() override { ++redraws; }
  void RebuildTrackVoice(int track) override { rebuilt.push_back(track); }

  SongData& song;
  int snapshots = 0;
  int redraws = 0;
  std::vector<int> rebuilt;
};

class RangeDialogTest : public ::testing::Test {
 protected:
  RangeDialogModel Open(Kind kind, const Fields& typed = {}) {
    RangeDialogModel model(kind, *song, sel, player_measure);
    for (const auto& [id, text] : typed) model.SetField(id, text);
    return model;
  }
  void Select(int track, int32_t first, int32_t last) {
    sel.track = track;
    sel.first_step = first;
    sel.last_step = last;
  }
  // Every track's events and header, to see that nothing changed.
  std::vector<std::vector<test::Event>> AllEvents() const {
    std::vector<std::vector<test::Event>> out;
    for (int t = 0; t < kTrackCount; ++t) out.push_back(Events(*song, t));
    return out;
  }
  static std::vector<int> Positions(const SongData& s, int track) {
    std::vector<int> out;
    for (const auto& e : Events(s, track)) out.push_back(std::get<0>(e));
    return out;
  }
  std::vector<int> Positions(int track) const { return Positions(*song, track); }

  std::unique_ptr<SongData> song = NewSong();
  Selection sel;
  std::string player_measure = "5";
  FakeHost host{*song};
};

}  // namespace zym::range_dialog_test

// The edit toolbar model's tests' fixture: a host that records what the window and the editor
// are asked for, the selection wired to the toolbar's line as the editor wires it, and a song.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "app/features/edit_toolbar_model.h"
#include "core/edit_history.h"
#include "core/message_table.h"
#include "support/song_fixtures.h"

namespace zym::app::toolbar_test {

using test::AppendEvent;
using test::Event;
using AllEvents = std::array<std::vector<Event>, kTrackCount>;

// Records what the window and the editor are asked for, e.g. "snapshot", "line ...".
struct RecordingHost : EditToolbarHost {
  explicit RecordingHost(SongData& s) : song(s) {}
  SongData& song;
  bool playing = false;
  int snapshots = 0;
  std::string line;
  std::string indicators;
  bool shown = true;
  std::vector<std::string> calls;

  bool IsPlaying() const override { return playing; }
  void TakeSnapshot() override {
    ++snapshots;
    zym::TakeSnapshot(song);
    calls.push_back("snapshot");
  }
  void RedrawScore() override { calls.push_back("redraw"); }
  void FocusMainWindow() override { calls.push_back("focus"); }
  void ShowMessageLine(const std::string& text) override {
    line = text;
    calls.push_back("line");
  }
  void ShowIndicators(std::string_view current, std::string_view grid,
                      std::string_view drag) override {
    indicators = std::string(current) + "|" + std::string(grid) + "|" + std::string(drag);
    calls.push_back("indicators");
  }
  void ShowToolbar(bool s) override {
    shown = s;
    calls.push_back(s ? "show" : "hide");
  }
};

// The selection's listener as the editor wires it: descriptions go to the toolbar's line.
struct SelectionLink : SelectionListener {
  RecordingHost* host = nullptr;
  EditToolbarModel* model = nullptr;
  void RedrawScore() override { host->calls.push_back("redraw"); }
  void SetMessageLine(const std::string& text) override { model->SetMessageLine(text); }
  void ShowModeIndicators() override { model->ShowModeIndicators(); }
};

inline std::string Msg(int number) {
  return std::string(MessageText(number));
}

class EditToolbarModelTest : public ::testing::Test {
 protected:
  EditToolbarModelTest() {
    link.host = &host;
    link.model = &toolbar;
    selection.listener = &link;
    toolbar.Register(dispatch);
    toolbar.Start();
    host.calls.clear();
  }

  AllEvents Snapshot() const {
    AllEvents all;
    for (int t = 0; t < kTrackCount; ++t) all[static_cast<size_t>(t)] = test::Events(*song, t);
    return all;
  }
  std::vector<Event> Track(int t) const { return test::Events(*song, t); }
  std::vector<int32_t> Positions(int t) const {
    std::vector<int32_t> positions;
    for (const Event& e : Track(t)) positions.push_back(std::get<0>(e));
    return positions;
  }
  // The two places that keep the preference, as the editor's setter keeps them.
  void SetAlwaysCurrent(bool on) {
    state.preferences[Index(Pref::AlwaysCurrent)] = on ? 1 : 0;
    selection.prefs.always_current_track = on;
  }
  // The same few events on every track.
  void FillEveryTrack(const std::vector<int>& positions, int length = 1) {
    for (int t = 0; t < kTrackCount; ++t)
      for (int pos : positions) AppendEvent(*song, t, pos, 40, length);
  }
  void Press(int number) {
    const auto info = Lookup(number);
    ASSERT_TRUE(info) << number;
    EXPECT_TRUE(dispatch.Run(*info)) << number;
  }

  std::unique_ptr<SongData> song = test::NewSong();
  ScoreView view{*song};
  AppState state;
  Selection selection;
  RecordingHost host{*song};
  EditToolbarModel toolbar{*song, selection, view, state, host};
  SelectionLink link;
  CommandDispatch dispatch;
};

}  // namespace zym::app::toolbar_test

// The mouse editing tests' scene: a 640 x 480 score, a host that records what the editing
// asks of the editor, and presses, moves and releases at steps, keys, pans and volumes.
#pragma once

#include <algorithm>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "render_fixture.h"
#include "view/mouse_editing.h"

namespace zym::test {

using Calls = std::vector<std::string>;
inline constexpr int32_t kH = 480;  // the score's height; it is 640 wide
inline const std::string kRepaintNotes = "repaint 64 0 576 480";

// Records what the editing asks of the editor; snapshots go to the song's real history.
class FakeHost : public MouseEditingHost {
 public:
  FakeHost(SongData& song, Selection& selection, ScoreRenderer& renderer)
      : song_(song), selection_(selection), renderer_(renderer) {}

  PointerState pointer;
  bool playing = false;
  Calls calls;

  bool IsPlaying() const override { return playing; }
  PointerState ReadPointer() const override { return pointer; }
  void TakeSnapshot() override {
    calls.push_back("snapshot");
    zym::TakeSnapshot(song_);
  }
  void CancelSnapshot() override {
    calls.push_back("cancel");
    zym::CancelSnapshot(song_);
  }
  void SelectTrack(int track) override {
    calls.push_back("track " + std::to_string(track));
    song_.current_track = static_cast<int8_t>(track);
  }
  // As the preference setter does: the selection and the score read the flag.
  void ToggleAlwaysCurrent() override {
    calls.push_back("always-current");
    selection_.prefs.always_current_track = !selection_.prefs.always_current_track;
    renderer_.prefs.always_select_current = selection_.prefs.always_current_track;
  }
  void Invalidate(int32_t x, int32_t y, int32_t w, int32_t h) override {
    calls.push_back("repaint " + std::to_string(x) + " " + std::to_string(y) + " " +
                    std::to_string(w) + " " + std::to_string(h));
  }
  void ShowModeIndicators() override { calls.push_back("indicators"); }

 private:
  SongData& song_;
  Selection& selection_;
  ScoreRenderer& renderer_;
};

// Failures name a table's case rather than dumping its bytes.
template <typename Case>
requires requires(const Case& c) {
  std::string(c.name);
}
inline void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

// (pos, key, length) of each event of a track.
using Short = std::tuple<int, int, int>;
inline std::vector<Short> Notes(const SongData& song, int track) {
  std::vector<Short> out;
  for (const auto& [pos, key, length, volume, pan] : Events(song, track))
    out.emplace_back(pos, key, length);
  return out;
}

class MouseEditingTest : public RenderTest {
 protected:
  RecordingListener song_calls;
  FakeHost host{*song, selection, renderer};
  MouseEditing mouse{*song, view, renderer, selection, host};

  void SetUp() override {
    RenderTest::SetUp();
    song->listener = &song_calls;
    Draw(16);
  }
  void Zoom(int32_t width) {
    view.note_width = width;
    renderer.DrawScore();
  }

  // Pointer positions: the middle of a step's column, and rows that give a key, pan or volume.
  int32_t X(int32_t step) const {
    return 64 + (step - view.left_step) * view.note_width + view.note_width / 2;
  }
  int32_t YKey(int key) const { return (95 - key - view.row_offset) * 12 + 6; }
  static int32_t YPan(int pan) { return kH - 94 - 5 * pan; }
  static int32_t YVolume(int volume) { return kH - (volume + 80) / 4; }  // multiples of 4
  static constexpr int32_t kYSelection = kH - 8;

  void Point(int32_t x, int32_t y, PointerState keys = {}) {
    keys.x = x;
    keys.y = y;
    host.pointer = keys;
  }
  void Left(int32_t x, int32_t y, uint32_t flags = 0, PointerState keys = {}) {
    Point(x, y, keys);
    mouse.LeftPress(kMouseLeft | flags);
  }
  void Right(int32_t x, int32_t y, PointerState keys = {}) {
    Point(x, y, keys);
    mouse.RightPress(kMouseRight);
  }
  void Move(int32_t x, int32_t y, uint32_t flags = kMouseLeft) {
    Point(x, y);
    mouse.PointerMove(flags);
  }
  int CountCalls(const std::string& call) const {
    return static_cast<int>(std::count(host.calls.begin(), host.calls.end(), call));
  }
};

}  // namespace zym::test

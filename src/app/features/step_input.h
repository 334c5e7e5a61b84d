// Step Input: the step cursor where the next note goes, and the notes written there from the
// computer keyboard or a MIDI keyboard, one undo step each. The cursor starts at the view's
// left edge when Step Input is switched on, moves there whenever the user scrolls the view,
// advances by each note's length and keeps itself in view. During playback the view follows
// the play position instead, and the cursor keeps its own way. Qt-free. UI thread.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "app/features/edit_gate.h"
#include "core/song_data.h"
#include "sound/sound_engine.h"
#include "view/score_renderer.h"
#include "view/score_view.h"

namespace zym::app {

class History;

// The keys that move the step cursor and remove the note under it, found by their place on
// the keyboard: those right of the digit row (minus, equals) and the backslash key. The
// command table leaves them free.
enum class StepKey { kNone, kBack, kForward, kRemove };
// By X11/xcb key code (the evdev code + 8), and by Qt::Key value (a plain int) where no key
// code is given.
StepKey StepKeyFromScanCode(uint32_t x11_keycode);
StepKey StepKeyFromQtKey(int qt_key);
// The three keys as people read them, for Help and the tooltip: "minus", "equals", "backslash".
std::string StepKeyName(StepKey key);

class StepInput final : public StepCursorSource {
 public:
  // `mute_previews` silences the previews of placed notes while a written note is placed (the
  // key sounds already).
  StepInput(SongData& song, ScoreView& view, SoundEngine& engine, EditGate& gate, History& history,
            std::function<void(bool muted)> mute_previews)
      : song_(song),
        view_(view),
        engine_(engine),
        gate_(gate),
        history_(history),
        mute_previews_(std::move(mute_previews)) {}

  bool On() const { return on_; }
  // Switching on brings the cursor to the view's left edge.
  void SetOn(bool on);
  // The cursor step, after a scroll by the user the view's left edge.
  int32_t Cursor() const;
  // Moves the cursor, bringing its measure into view when it left the view (not during
  // playback), and redraws.
  void SetCursor(int32_t step);

  // One undoable note of `key` at the cursor with the drawn length, `volume` 0 .. 254 or the
  // track's default when absent; the cursor advances by the length. The key sounds already
  // (from the keyboard), so the placement previews nothing. False when the song may not
  // change now or the track is full.
  bool WriteNote(int key, std::optional<int> volume);
  // A step key: back or forward one step (not before step 0), or the note that starts or
  // sounds at the cursor on the current track removed (one undo step). False when it did
  // nothing.
  bool Press(StepKey key);

  // StepCursorSource: where the renderer draws the cursor, while Step Input is on.
  std::optional<int32_t> StepCursor() const override;

  // Takes in the view's moves since the last call: a scroll by the user brings the cursor to
  // the left edge; one by playback does not, and is no scroll once playback stops. Called
  // often (the MIDI timer) and before each use.
  void Follow();

 private:
  SongData& song_;
  ScoreView& view_;
  SoundEngine& engine_;
  EditGate& gate_;
  History& history_;
  std::function<void(bool muted)> mute_previews_;
  bool on_ = false;
  int32_t cursor_ = 0;
  int32_t view_left_ = 0;  // the view's left edge when the cursor was last set
};

// What lies at a step on a track, as a screen reader says it: "step 12: E4, length 2", a note
// begun before it "step 13: E4, length 2, from step 12", else "step 14: no note".
std::string DescribeStep(const SongData& song, int track, int32_t step);

}  // namespace zym::app

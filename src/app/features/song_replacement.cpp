/*
 * Resets playback, view, selection and MIDI state around a replaced song.
 */
#include "app/features/song_replacement.h"

namespace zym::app {

void SongReplacement::Rewind() {
  engine_.SetPlayPosition(song_, 0);
  view_.SetLeftStep(0);
  shell_.ShowPlayerPosition(0, 0);
}

void SongReplacement::Finish() {
  ClearSelection(selection_, ClearReason::kSongReplaced);
  // Read from song_, so the new song must already be there.
  shell_.ShowWait(song_.info.wait);
  gate_.Redraw();
  state_.ResetMidiPrograms();
  ResetPrograms(midi_);
}

}  // namespace zym::app

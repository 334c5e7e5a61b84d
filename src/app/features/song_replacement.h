// What follows when another song replaces the one in the editor (a new, opened, imported or
// recovered song): the play position and the view back to the start, and afterwards the
// selection, the wait box, the score and the MIDI programs. UI thread.
#pragma once

#include "app/app_state.h"
#include "app/features/edit_gate.h"
#include "core/selection.h"
#include "core/song_data.h"
#include "midi/midi_options.h"
#include "sound/sound_engine.h"
#include "view/score_view.h"

namespace zym::app {

class SongReplacement {
 public:
  SongReplacement(SongData& song, ScoreView& view, SoundEngine& engine, Selection& selection,
                  AppState& state, MidiExportOptions& midi, Shell& shell, EditGate& gate)
      : song_(song),
        view_(view),
        engine_(engine),
        selection_(selection),
        state_(state),
        midi_(midi),
        shell_(shell),
        gate_(gate) {}

  // The play position and the view at step 0, the player bar's fields with them.
  void Rewind();
  // The selection cleared, the wait box, the whole score redrawn, the MIDI programs reset.
  void Finish();

 private:
  SongData& song_;
  ScoreView& view_;
  SoundEngine& engine_;
  Selection& selection_;
  AppState& state_;
  MidiExportOptions& midi_;
  Shell& shell_;
  EditGate& gate_;
};

}  // namespace zym::app

// What the song document asks of the layers above it. The document never shows anything
// itself; the editor implements this, tests record the calls.
#pragma once

#include <cstdint>

namespace zym {

class SongListener {
 public:
  virtual ~SongListener() = default;

  // Score view: horizontal extent in steps, and the grid pictures for the grid.
  virtual void SetScoreExtent(int32_t /*steps*/) {}
  virtual void RebuildGridPictures(int /*beats_per_measure*/, int /*steps_per_beat*/) {}
  virtual void ScrollViewTo(int32_t /*step*/) {}
  // Sound engine: rebuild a melody track's voice, or drum voice `drum` (track - 8).
  virtual void RebuildMelodyVoice(int /*track*/, int /*instrument*/, int /*pipi*/) {}
  virtual void RebuildDrumVoice(int /*drum*/, int /*instrument*/) {}
  virtual void PreviewNote(int /*track*/, int /*key*/, int /*freq*/, int /*milliseconds*/) {}
  // Sequencer: play position and per-track cursors (see SetPlayPosition).
  virtual void SetPlayPosition(int32_t /*pos*/) {}
  // Track bar wait box and the player bar's measure and step boxes.
  virtual void ShowWait(int /*wait*/) {}
  virtual void ShowPlayerPosition(int32_t /*measure*/, int32_t /*step*/) {}
};

// Used when nobody listens (tools, benchmarks).
SongListener& NullSongListener();

}  // namespace zym

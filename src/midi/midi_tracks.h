// The tracks of the MIDI export, one function each; used by the writer only.
#pragma once

#include "core/song_data.h"
#include "midi/midi_bytes.h"
#include "midi/midi_options.h"

namespace zym::midi_detail {

// The song's unrolling: passes, loop and lead-in, with the repeat count already clamped.
struct Timeline {
  int64_t lead_in = 0;  // ticks of the lead-in measure, where step 0 sounds
  int32_t loop_start = 0;
  int32_t loop_end = 0;
  int repeat = 1;
  // How much later each repeat pass lies than the one before.
  int64_t PassShift() const { return (int64_t{loop_end} - loop_start) * 60; }
};

ChunkResult WriteConductorTrack(ByteSink& sink, const SongInfo& info,
                                const MidiExportOptions& options);
ChunkResult WriteSetupTrack(ByteSink& sink);
ChunkResult WriteMelodyTrack(ByteSink& sink, const SongData& song, int track, uint8_t program,
                             const Timeline& timeline);
ChunkResult WriteDrumTrack(ByteSink& sink, const SongData& song, const Timeline& timeline);

}  // namespace zym::midi_detail

// The conductor track (tempo, texts, time signature) and the named "System Setup" track.
#include <algorithm>
#include <array>

#include "core/message_table.h"
#include "midi/midi_tracks.h"
#include "midi/midi_writer.h"

namespace zym::midi_detail {

namespace {

constexpr size_t kCreatedWithBytes = 24;

std::array<uint8_t, 3> TempoBytes(int64_t microseconds_per_quarter) {
  // A very slow song's tempo does not fit the field's 24 bits; the slowest one it holds is
  // the nearest.
  const auto v = static_cast<uint32_t>(std::clamp<int64_t>(microseconds_per_quarter, 1, kMaxTempo));
  return {static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)};
}

}  // namespace

ChunkResult WriteConductorTrack(ByteSink& sink, const SongInfo& info,
                                const MidiExportOptions& options) {
  const int64_t steps_per_beat = info.steps_per_beat;
  const int64_t beat_wait = steps_per_beat * info.wait;
  TrackChunk chunk(sink);
  // The lead-in measure runs forty times faster than the song, up to its last beat.
  chunk.Delta(0);
  chunk.Meta(0x51, TempoBytes(beat_wait * 25));
  if (!options.title.empty()) {
    chunk.Delta(0);
    chunk.Meta(0x03, options.title);
  }
  if (!options.copyright.empty()) {
    chunk.Delta(0);
    chunk.Meta(0x02, options.copyright);
  }
  std::array<uint8_t, kCreatedWithBytes> created;
  created.fill(' ');
  const std::string_view text = MessageText(kMsgCreatedWith).substr(0, kCreatedWithBytes - 1);
  std::copy(text.begin(), text.end(), created.begin());
  created[text.size()] = 0;
  chunk.Delta(0);
  chunk.Meta(0x01, created);
  chunk.Delta(0);
  chunk.Meta(0x58, std::array<uint8_t, 4>{info.beats_per_measure, 2, 24, 8});
  chunk.Delta((int64_t{info.beats_per_measure} - 1) * steps_per_beat * kTicksPerStep);
  chunk.Meta(0x51, TempoBytes(beat_wait * 1000));
  return chunk.Finish();
}

ChunkResult WriteSetupTrack(ByteSink& sink) {
  TrackChunk chunk(sink);
  chunk.Delta(0);
  chunk.Meta(0x03, std::string_view("System Setup"));
  return chunk.Finish();
}

}  // namespace zym::midi_detail

/*
 * Turns a song into a Standard MIDI File by sending a header, one track after another and then the
 * song's own chunk to a ByteSink. WriteStandardMidi does this for both entry points: one collects
 * the bytes in memory, the other streams them into an AtomicFile and commits it only after
 * success. The order matters, since the last chunk carries a checksum of all that the sink holds
 * before it.
 */
#include "midi/midi_writer.h"

#include "core/atomic_file.h"
#include "midi/midi_tracks.h"
#include "midi/own_song_chunk.h"

namespace zym {

namespace {

using midi_detail::Timeline;

FileResult Failed(std::string detail) {
  return FileResult::Failure(kMsgExportNoAccess, kCaptionExportFailed, std::move(detail));
}

FileResult FromChunk(ChunkResult result) {
  switch (result) {
    case ChunkResult::kOk:
      return FileResult::Success();
    case ChunkResult::kTooLong:
      return Failed("would need a track longer than a MIDI file can hold; lower the repeat count");
    case ChunkResult::kSinkFailed:
      break;
  }
  return Failed("could not be written");
}

}  // namespace

FileResult WriteStandardMidi(const SongData& song, const MidiExportOptions& options,
                             ByteSink& sink) {
  const SongInfo& info = song.info;
  if (!song.HasPools()) return Failed("there is no song");
  if (info.beats_per_measure == 0 || info.steps_per_beat == 0)
    return Failed("the song has no beats or steps");

  std::vector<uint8_t> header = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1};
  // The 11 are the conductor, setup, eight melody and drum tracks; the song's own chunk is not
  // counted.
  PutBigEndian(header, kMidiTrackCount, 2);
  // Ticks per quarter note: 4 steps per beat give 4 * 60 = 240.
  PutBigEndian(header, uint64_t{info.steps_per_beat} * kTicksPerStep, 2);
  if (!sink.Append(header)) return Failed("write error");

  Timeline timeline;
  timeline.lead_in = int64_t{info.StepsPerMeasure()} * kTicksPerStep;
  timeline.loop_start = info.loop_start;
  timeline.loop_end = info.loop_end;
  // The settings file may hold any number; 0 passes would never end.
  timeline.repeat = ClampRepeat(options.repeat);

  if (FileResult r = FromChunk(midi_detail::WriteConductorTrack(sink, info, options)); !r) return r;
  if (FileResult r = FromChunk(midi_detail::WriteSetupTrack(sink)); !r) return r;
  for (int t = 0; t < kMelodyTracks; ++t) {
    const uint8_t program = options.programs[static_cast<size_t>(t)];
    if (FileResult r = FromChunk(midi_detail::WriteMelodyTrack(sink, song, t, program, timeline));
        !r)
      return r;
  }
  if (FileResult r = FromChunk(midi_detail::WriteDrumTrack(sink, song, timeline)); !r) return r;
  // The song itself, whatever the repeat and the programs: an import gives it back.
  return FromChunk(AppendOwnSongChunk(sink, song));
}

std::vector<uint8_t> SerializeStandardMidi(const SongData& song, const MidiExportOptions& options) {
  VectorSink sink;
  // A failure can leave part of the file in the sink, so none of it is returned.
  if (!WriteStandardMidi(song, options, sink)) return {};
  return std::move(sink.bytes);
}

FileResult ExportStandardMidi(const SongData& song, const MidiExportOptions& options,
                              const std::string& path) {
  AtomicFile file;
  if (!file.Open(path)) return Failed(file.Error());
  AtomicFileSink sink(file);
  FileResult result = WriteStandardMidi(song, options, sink);
  if (!result) {
    // The sink reports only true or false, so the file's own error text is the more exact one.
    // Without such text, as when a track is too long, the writer's detail stays.
    if (!file.Error().empty()) result.detail = file.Error();
    return result;  // the temporary file goes with `file`
  }
  if (!file.Commit()) return Failed(file.Error());
  return result;
}

}  // namespace zym

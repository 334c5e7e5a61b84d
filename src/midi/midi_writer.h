// The Standard MIDI File export: format 1, a conductor track, a "System Setup" track, eight
// melody tracks on channels 1 to 8 and a drum track on channel 10, with the song's loop
// unrolled `repeat` times, then our own chunk with the song itself (own_song_chunk.h). Reads the
// song only: UI thread, with no edit under way.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/atomic_file.h"
#include "core/file_result.h"
#include "core/message_ids.h"
#include "core/song_data.h"
#include "midi/midi_bytes.h"
#include "midi/midi_options.h"

namespace zym {

// Message and caption numbers of a failed export.
enum MidiExportMessages : int {
  kMsgExportNoAccess = msg::kCouldNotAccess,
  kCaptionExportFailed = 11,
  kMsgCreatedWith = 114,
};

inline constexpr int kTicksPerStep = 60;
inline constexpr uint16_t kMidiTrackCount = 11;
inline constexpr int64_t kMaxTempo = 0xFFFFFF;

// Writes the file to `path`. The file appears under that name only once it is complete; a
// file that cannot be created, or a write that fails, is reported (message 46, caption 11)
// and leaves whatever was there before.
FileResult ExportStandardMidi(const SongData& song, const MidiExportOptions& options,
                              const std::string& path);

// A sink that writes straight into an open AtomicFile (the export's, or a caller's that
// opened the file itself to report its own refusals).
class AtomicFileSink final : public ByteSink {
 public:
  explicit AtomicFileSink(AtomicFile& file) : file_(file) {}
  bool Append(std::span<const uint8_t> bytes) override { return file_.Write(bytes); }
  bool Patch(uint64_t offset, std::span<const uint8_t> bytes) override {
    return file_.WriteAt(offset, bytes);
  }
  bool ReadBack(uint64_t offset, std::span<uint8_t> bytes) override {
    return file_.ReadAt(offset, bytes) == static_cast<int64_t>(bytes.size());
  }
  uint64_t Size() const override { return file_.Size(); }

 private:
  AtomicFile& file_;
};

// The same bytes into any sink.
FileResult WriteStandardMidi(const SongData& song, const MidiExportOptions& options,
                             ByteSink& sink);
// The same bytes in memory; empty when the song cannot be exported.
std::vector<uint8_t> SerializeStandardMidi(const SongData& song, const MidiExportOptions& options);

}  // namespace zym

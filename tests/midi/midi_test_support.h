// Shared by the MIDI tests: export to memory and read back.
#pragma once

#include <gtest/gtest.h>

#include "core/song_file.h"
#include "midi/midi_writer.h"
#include "midi/own_song_chunk.h"
#include "smf_reader.h"
#include "support/song_fixtures.h"

namespace zym::test {

// Options whose texts are fixed, so expectations do not depend on the year.
inline MidiExportOptions PlainOptions() {
  MidiExportOptions options = DefaultMidiExportOptions(2024);
  options.title.clear();
  options.copyright.clear();
  return options;
}

inline Smf Export(const SongData& song, const MidiExportOptions& options) {
  return ParseSmf(SerializeStandardMidi(song, options));
}

// The bytes of an export before our own chunk: what other programs read, and all the export
// wrote before it carried the song.
inline std::vector<uint8_t> MusicBytes(const std::vector<uint8_t>& file) {
  const Smf smf = ParseSmf(file);
  if (smf.own.empty()) return file;
  return {file.begin(), file.end() - static_cast<std::ptrdiff_t>(smf.own.size() + 8)};
}

// Checks that `file` is `music` followed by our chunk, well formed, holding `song`.
inline void ExpectOwnChunk(const std::vector<uint8_t>& file, const std::vector<uint8_t>& music,
                           const SongData& song) {
  ASSERT_GE(file.size(), music.size() + 8 + kOwnChunkPreamble);
  EXPECT_TRUE(std::equal(music.begin(), music.end(), file.begin())) << "the music bytes changed";
  const std::vector<uint8_t> chunk(file.begin() + static_cast<std::ptrdiff_t>(music.size()),
                                   file.end());
  EXPECT_EQ(std::string(chunk.begin(), chunk.begin() + 4), "ZyMs");
  EXPECT_EQ(ReadBe(chunk, 4, 4), chunk.size() - 8);
  EXPECT_EQ(chunk[8], kOwnChunkVersion);
  EXPECT_EQ(ReadBe(chunk, 9, 4), Crc32(music));
  EXPECT_EQ(std::vector<uint8_t>(chunk.begin() + 13, chunk.end()), SerializeSong(song));
}

}  // namespace zym::test

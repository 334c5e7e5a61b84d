// Tags of an encoded audio file (its title and its loop, in the conventions game audio
// libraries read), written through TagLib. Any thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "audio_file/audio_format.h"

namespace zym {

struct AudioTags {
  std::string title;  // empty: none
  // The loop, in frames of the file (for Opus at 48,000 Hz); no loop when loop_length is 0.
  uint64_t loop_start = 0;
  uint64_t loop_length = 0;
  bool Empty() const { return title.empty() && loop_length == 0; }
};

// Adds `tags` to the complete FLAC, Ogg Vorbis, Opus or MP3 file in `bytes`: Vorbis comments
// TITLE, LOOPSTART and LOOPLENGTH, or ID3v2 TIT2 and TXXX frames of the same two names. Empty
// when done, else why not ("the Ogg stream could not be read"). WAV is not tagged here: its
// loop is a smpl chunk that the encoder writes.
std::string AddTags(std::vector<uint8_t>& bytes, Container container, const AudioTags& tags);

// The tags such a file carries (for checks); loop_length 0 when it has none.
AudioTags ReadTags(const std::vector<uint8_t>& bytes, Container container);

}  // namespace zym

// The ".zym" song file: a 6-byte magic, a 108-byte header and one block of events per
// non-empty track. UI thread only.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/file_result.h"
#include "core/message_ids.h"
#include "core/song_data.h"

namespace zym {

inline constexpr size_t kSongHeaderBytes = 114;
// The largest file that can hold a valid song: every pool full.
inline constexpr size_t kMaxSongBytes =
    kSongHeaderBytes + size_t{kTrackCount} * NOTES_PER_TRACK * 8;
// Events must start in 0 .. kMaxEventPos so that an end (pos + length) stays in 32 bits.
inline constexpr int32_t kMaxEventPos = INT32_MAX - 255;

// Message and caption numbers used here.
enum SongFileMessages : int {
  kMsgCorrupt = 12,
  kMsgNoAccess = msg::kCouldNotAccess,
  kCaptionLoadError = 14,
  kCaptionSaveError = 19,
};

// 0 when the file opens and starts with a song magic, 1 otherwise.
int ProbeSongFile(const std::string& path);

// Reads `path` into the song, which the caller has cleared and reset. On failure the song is
// left as the reset made it. Only the file is read: what the editor does with a file it
// opened (recent files, .pvi) is its own step.
FileResult LoadSong(SongData& song, const std::string& path);
// The same from bytes in memory.
FileResult LoadSongFromBytes(SongData& song, std::span<const uint8_t> bytes);

// Writes the song to `path`, replacing the file only once the new one is complete; nothing
// else.
FileResult SaveSong(const SongData& song, const std::string& path);
// The bytes SaveSong writes.
std::vector<uint8_t> SerializeSong(const SongData& song);

}  // namespace zym

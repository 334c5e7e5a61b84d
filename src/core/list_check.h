// Checks the invariants every track list keeps. Used by tests, the fuzzers and debug checks.
#pragma once

#include <string>

#include "core/song_data.h"

namespace zym {

// An empty text when track `track` is sound, else what is wrong with it.
std::string CheckTrackList(const SongData& song, int track);
// The same over all 16 tracks.
std::string CheckSongLists(const SongData& song);

}  // namespace zym

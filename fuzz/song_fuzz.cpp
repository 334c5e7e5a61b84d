// Feeds arbitrary bytes to the song reader: it must refuse or load them, never read or write
// out of bounds, and whatever it loads must keep the list invariants and save back to a file
// that loads to the same song.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "core/edit_history.h"
#include "core/list_check.h"
#include "core/song_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static auto song = std::make_unique<zym::SongData>();
  static auto again = std::make_unique<zym::SongData>();
  zym::ClearHistory(*song);
  zym::ResetSong(*song);
  if (!zym::LoadSongFromBytes(*song, {data, size})) return 0;
  if (const std::string problem = zym::CheckSongLists(*song); !problem.empty()) {
    std::fprintf(stderr, "loaded song breaks its lists: %s\n", problem.c_str());
    std::abort();
  }
  const std::vector<uint8_t> saved = zym::SerializeSong(*song);
  zym::ResetSong(*again);
  if (!zym::LoadSongFromBytes(*again, saved) || zym::SerializeSong(*again) != saved) {
    std::fprintf(stderr, "a saved song does not load back the same\n");
    std::abort();
  }
  return 0;
}

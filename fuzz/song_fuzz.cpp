// Feeds arbitrary bytes to the song reader: it must refuse or load them, never read or write
// out of bounds, and whatever it loads must keep the list invariants and save back to a file
// that loads to the same song. The player library's loader takes the same bytes: it must agree,
// give a reason when it refuses, and play what it loads (a few blocks, loop end included).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "core/edit_history.h"
#include "core/list_check.h"
#include "core/song_file.h"
#include "zymbala/zymbala.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static auto song = std::make_unique<zym::SongData>();
  static auto again = std::make_unique<zym::SongData>();
  zym::ClearHistory(*song);
  zym::ResetSong(*song);
  const bool loaded = bool(zym::LoadSongFromBytes(*song, {data, size}));
  char error[256] = "";
  zym_song* library_song = zym_song_load(data, size, error, sizeof error);
  if (loaded != (library_song != nullptr) || (!library_song && error[0] == '\0')) {
    std::fprintf(stderr, "the library's loader disagrees: %s\n", error);
    std::abort();
  }
  // Building a player's voices costs far more than a load: one loaded input in eight plays,
  // so that the loader keeps its pace.
  if (library_song && size % 8 == 0) {
    zym_player* player = zym_player_new(library_song, 8000);
    // From just before the loop end, so that the jump back and the song's end are played.
    zym_player_set_loops(player, 1);
    zym_player_seek_step(player, zym_song_loop_end(library_song) - 1);
    int16_t block[2 * 1024];
    for (int i = 0; i < 4 && zym_player_render_s16(player, block, 1024) > 0; ++i) {
    }
    zym_player_free(player);
  }
  zym_song_free(library_song);
  if (!loaded) return 0;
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

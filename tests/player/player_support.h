// Shared helpers of the player library's tests: whole renders through the C calls and
// through the engine's own offline render.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/song_file.h"
#include "sound/offline_render.h"
#include "support/song_fixtures.h"
#include "zymbala/zymbala.h"

namespace zym::test {

struct SongDeleter {
  void operator()(zym_song* s) const { zym_song_free(s); }
};
struct PlayerDeleter {
  void operator()(zym_player* p) const { zym_player_free(p); }
};
using SongHandle = std::unique_ptr<zym_song, SongDeleter>;
using PlayerHandle = std::unique_ptr<zym_player, PlayerDeleter>;

inline SongHandle LoadDemo() {
  char error[256];
  return SongHandle(zym_song_load_file(DemoSongPath().c_str(), error, sizeof error));
}

// Renders until the player ends, `chunk` frames a call, at most `limit` frames.
inline std::vector<int16_t> RenderS16(zym_player* player, size_t chunk, size_t limit = ~size_t{0}) {
  std::vector<int16_t> out;
  std::vector<int16_t> block(2 * chunk);
  size_t total = 0;
  while (total < limit) {
    const size_t n = zym_player_render_s16(player, block.data(), std::min(chunk, limit - total));
    if (n == 0) break;
    out.insert(out.end(), block.begin(), block.begin() + 2 * static_cast<ptrdiff_t>(n));
    total += n;
  }
  return out;
}

// What `zymbala-cli render --loops N --rate R` writes, as samples.
inline std::vector<int16_t> EngineRender(const std::string& path, int loops, int rate) {
  auto song = NewSong();
  if (!LoadSong(*song, path)) return {};
  std::vector<int16_t> out;
  RenderSong(*song, {.loops = loops, .rate = rate},
             [&](std::span<const int16_t> b) { out.insert(out.end(), b.begin(), b.end()); });
  return out;
}

}  // namespace zym::test

// The C face of the song player: a song is a loaded SongData, a player a SongPlayer of it.
// Nothing may throw across this boundary: allocation failures become NULL.
#include "zymbala/zymbala.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "core/edit_history.h"
#include "core/file_result.h"
#include "core/song_file.h"
#include "sound/offline_render.h"
#include "sound/song_player.h"
#include "sound/sound_engine.h"

// Ties the C header's numbers to the engine's: a change on one side alone stops the build.
static_assert(ZYM_TRACK_COUNT == zym::kTrackCount);
static_assert(ZYM_FIRST_DRUM_TRACK == zym::kMelodyTracks);
static_assert(ZYM_LOWEST_RATE == zym::kLowestEngineRate);
static_assert(ZYM_HIGHEST_RATE == zym::kHighestEngineRate);

struct zym_song {
  std::unique_ptr<zym::SongData> data = std::make_unique<zym::SongData>();
};

// Takes the tail limit from the default RenderOptions, so that a change of that default reaches
// the players too.
struct zym_player {
  zym_player(const zym::SongData& song, int rate)
      : player(song, rate, 0, zym::RenderOptions{}.max_tail_seconds) {}
  zym::SongPlayer player;
};

namespace {

// Cuts the text to fit and always ends it: with error_size 4, "abcdef" becomes "abc" and the
// terminator. A null or zero-sized buffer is left alone.
void WriteError(char* error, size_t error_size, const std::string& text) {
  if (!error || error_size == 0) return;
  const size_t n = std::min(text.size(), error_size - 1);
  std::memcpy(error, text.data(), n);
  error[n] = '\0';
}

// Joins the failure lines into one, with a space between them, as the caller has a single buffer.
void WriteFailure(char* error, size_t error_size, const std::string& path,
                  const zym::FileResult& result) {
  std::string text;
  for (const std::string& line : zym::FailureLines(path, result))
    text += (text.empty() ? "" : " ") + line;
  WriteError(error, error_size, text);
}

// Shared by both load calls: makes a blank song, lets `load` fill it and turns the outcome into a
// pointer or an error text. The unique_ptr owns the song until the end, so a failed load or a
// bad_alloc frees the half-filled one. Other failures must come back through the FileResult.
template <typename Load>
zym_song* LoadWith(char* error, size_t error_size, const std::string& path, Load&& load) {
  try {
    auto song = std::make_unique<zym_song>();
    zym::ClearHistory(*song->data);
    zym::ResetSong(*song->data);
    const zym::FileResult result = load(*song->data);
    if (!result) {
      WriteFailure(error, error_size, path, result);
      return nullptr;
    }
    // Success empties the buffer, so no text of an earlier failure stays in it.
    WriteError(error, error_size, "");
    // From here the caller owns the song and gives it back through zym_song_free.
    return song.release();
  } catch (const std::bad_alloc&) {
    WriteError(error, error_size, "out of memory");
    return nullptr;
  }
}

}  // namespace

extern "C" {

const char* zym_version(void) {
  return ZYM_VERSION;
}

zym_song* zym_song_load(const void* data, size_t size, char* error, size_t error_size) {
  // A null pointer with a size would make a span over nothing; it is read as empty input instead.
  if (!data && size > 0) size = 0;
  const std::span<const uint8_t> bytes(static_cast<const uint8_t*>(data), size);
  // Bytes have no file name, so the failure text is made with an empty path.
  return LoadWith(error, error_size, "",
                  [&](zym::SongData& song) { return zym::LoadSongFromBytes(song, bytes); });
}

zym_song* zym_song_load_file(const char* path, char* error, size_t error_size) {
  const std::string name = path ? path : "";
  return LoadWith(error, error_size, name,
                  [&](zym::SongData& song) { return zym::LoadSong(song, name); });
}

void zym_song_free(zym_song* song) {
  delete song;
}

// Both limits are allowed: 8000 and 384000 pass, 7999 gives null. The rate is checked before
// anything is allocated.
zym_player* zym_player_new(const zym_song* song, int sample_rate) {
  if (!song || sample_rate < ZYM_LOWEST_RATE || sample_rate > ZYM_HIGHEST_RATE) return nullptr;
  try {
    return new zym_player(*song->data, sample_rate);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

// Deleting null does nothing, so a failed zym_player_new needs no check here.
void zym_player_free(zym_player* player) {
  delete player;
}

void zym_player_set_loops(zym_player* player, int loops) {
  if (player) player->player.SetLoops(loops);
}

size_t zym_player_render_s16(zym_player* player, int16_t* out, size_t frames) {
  if (!player || !out) return 0;
  // The count is in frames, so `out` must have room for twice as many samples.
  return player->player.RenderS16(out, frames);
}

size_t zym_player_render_f32(zym_player* player, float* out, size_t frames) {
  if (!player || !out) return 0;
  return player->player.Render(out, frames);
}

// Any nonzero value mutes, as C callers have no bool here.
void zym_player_set_track_muted(zym_player* player, int track, int muted) {
  if (player) player->player.SetTrackMuted(track, muted != 0);
}

void zym_player_seek_step(zym_player* player, int step) {
  if (player) player->player.SeekStep(step);
}

int zym_player_step(const zym_player* player) {
  // 0 is also a real step, so the result does not tell a null player from one at the start.
  return player ? player->player.Step() : 0;
}

int zym_player_loops_done(const zym_player* player) {
  return player ? player->player.LoopsDone() : 0;
}

int zym_player_sample_rate(const zym_player* player) {
  return player ? player->player.OutputRate() : 0;
}

int zym_player_finished(const zym_player* player) {
  // The && binds before the ?:, so a null player gives 0, the same as one still playing.
  return player && player->player.Done() ? 1 : 0;
}

int zym_song_loop_start(const zym_song* song) {
  return song ? song->data->info.loop_start : 0;
}

int zym_song_loop_end(const zym_song* song) {
  // A null song gives 0 for both ends, which reads as an empty loop section.
  return song ? song->data->info.loop_end : 0;
}

}  // extern "C"

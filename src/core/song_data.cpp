/*
 * Puts the song document into a known state, copies its header in and out, and owns the making and
 * clearing of the note pools. ResetSong writes default header values and hands a copy to
 * SetSongInfo, whose mask selects which groups of fields are taken; its SET_POOLS step creates the
 * pools or empties the existing ones. The listener is told of grid, wait and voice changes along
 * the way. A track's list head and its pool must change together, so the code that clears or frees
 * the pools also sets the heads to kNone.
 */
#include "core/song_data.h"

#include <cstdlib>
#include <new>
#include <type_traits>

namespace zym {

void FreePoolSet::operator()(PoolSet* pools) const {
  std::free(pools);
}

void ClearPool(NotePool& pool) {
  for (Note& rec : pool.notes)
    if (rec != kFreeNote) rec = kFreeNote;
}

SongListener& NullSongListener() {
  static SongListener none;
  return none;
}

SongData::SongData() {
  for (auto& t : info.tracks) t.first = kNone;
  default_pan.fill(kCentrePan);
  default_volume.fill(200);
}

namespace {

// The pools come from calloc and go back through free, so no constructor or destructor runs on
// them.
static_assert(std::is_trivially_copyable_v<PoolSet> && std::is_aggregate_v<PoolSet>);

void ObtainFreshPools(SongData& song) {
  if (!song.pools) {
    // Zeroed memory holds free records already (kFreeNote is all zero); the pools are an
    // aggregate of plain records, whose objects the allocation itself creates.
    void* memory = std::calloc(1, sizeof(PoolSet));
    if (!memory) throw std::bad_alloc();
    song.pools.reset(static_cast<PoolSet*>(memory));
    return;
  }
  // Later calls reuse the same memory, so references to a pool stay valid across a reset.
  for (auto& pool : *song.pools) ClearPool(pool);
}

}  // namespace

void ResetSong(SongData& song) {
  SongInfo& info = song.info;
  info.notes_per_track = NOTES_PER_TRACK;
  song.current_track = 0;
  info.wait = 128;
  info.beats_per_measure = 4;
  info.steps_per_beat = 4;
  info.loop_start = 0;
  info.loop_end = 4080;
  for (int t = 0; t < kTrackCount; ++t) {
    TrackInfo& track = song.Track(t);
    track.freq = 1000;
    track.instrument = 0;
    track.pipi = 0;
    song.default_pan[t] = kCentrePan;
    song.default_volume[t] = 200;
  }
  // SetSongInfo clears the instruments before it reads them from its source, so the source must
  // not be the song's own header.
  const SongInfo self = info;
  SetSongInfo(song, self, SET_ALL);

  for (int t = 0; t < kMelodyTracks; ++t) {
    // Gives 0, 11, 22 up to 77. This comes after SetSongInfo because that call builds the voices
    // with instrument 0.
    song.Track(t).instrument = static_cast<uint8_t>(11 * t);
    song.listener->RebuildMelodyVoice(t, song.Track(t).instrument, song.Track(t).pipi);
  }
  // Q W E R T Y U I: Bass01, Snare01, HiClose, HiOpen, Tom01, Per01, Bass01, Bass01.
  static constexpr uint8_t kDrums[kTrackCount - kMelodyTracks] = {0, 2, 5, 6, 4, 8, 0, 0};
  for (int t = kMelodyTracks; t < kTrackCount; ++t) {
    song.Track(t).instrument = kDrums[t - kMelodyTracks];
    song.listener->RebuildDrumVoice(t - kMelodyTracks, song.Track(t).instrument);
  }
}

// Leaves each `first` in `out` as it was, since a list head means something only with this song's
// pools.
void GetSongInfo(const SongData& song, SongInfo& out) {
  const SongInfo& in = song.info;
  out.wait = in.wait;
  out.beats_per_measure = in.beats_per_measure;
  out.steps_per_beat = in.steps_per_beat;
  out.notes_per_track = in.notes_per_track;
  out.loop_start = in.loop_start;
  out.loop_end = in.loop_end;
  for (size_t t = 0; t < in.tracks.size(); ++t) {
    out.tracks[t].freq = in.tracks[t].freq;
    out.tracks[t].instrument = in.tracks[t].instrument;
    out.tracks[t].pipi = in.tracks[t].pipi;
  }
}

// The blocks run in a fixed order: SET_POOLS zeroes the instruments, so SET_INSTRUMENT must follow
// it. New instrument or pipi values do not reach the voices here; RebuildAllVoices does that.
int SetSongInfo(SongData& song, const SongInfo& source, unsigned mask) {
  SongInfo& info = song.info;
  SongListener& out = *song.listener;
  if (mask & SET_GRID) {
    info.steps_per_beat = source.steps_per_beat;
    info.beats_per_measure = source.beats_per_measure;
    out.SetScoreExtent(info.ScoreExtent());
    out.RebuildGridPictures(info.beats_per_measure, info.steps_per_beat);
  }
  if (mask & SET_POOLS) {
    // The pools have a fixed size: notes_per_track stays 4096 whatever the source says.
    info.notes_per_track = NOTES_PER_TRACK;
    ObtainFreshPools(song);
    for (auto& t : info.tracks) {
      t.instrument = 0;
      // A cleared record has next 0, not kNone, so a walk from a stale head would reach record 0
      // and stay there.
      t.first = kNone;
    }
    for (int t = 0; t < kMelodyTracks; ++t)
      out.RebuildMelodyVoice(t, song.Track(t).instrument, song.Track(t).pipi);
    for (int d = 0; d < kTrackCount - kMelodyTracks; ++d) out.RebuildDrumVoice(d, 0);
    song.current_track = 0;
  }
  if (mask & SET_WAIT) {
    info.wait = source.wait;
    out.ShowWait(info.wait);
  }
  if (mask & SET_LOOP) {
    info.loop_start = source.loop_start;
    info.loop_end = source.loop_end;
  }
  if (mask & SET_FREQ) {
    // Drum tracks keep their own freq.
    for (int t = 0; t < kMelodyTracks; ++t) song.Track(t).freq = source.tracks[t].freq;
  }
  if (mask & SET_INSTRUMENT) {
    for (int t = 0; t < kTrackCount; ++t) song.Track(t).instrument = source.tracks[t].instrument;
  }
  if (mask & SET_PIPI) {
    for (int t = 0; t < kTrackCount; ++t) song.Track(t).pipi = source.tracks[t].pipi;
  }
  return 1;
}

// Scans the records by length, not the list. Without pools both counts are 0; otherwise they add
// up to 4096.
PoolUsage CountPoolUsage(const SongData& song, int track) {
  PoolUsage usage;
  if (!song.HasPools()) return usage;
  for (const Note& n : song.Pool(track).notes) {
    if (n.length != 0)
      ++usage.used;
    else
      ++usage.free;
  }
  return usage;
}

void FreePools(SongData& song) {
  song.pools.reset();
  for (auto& t : song.info.tracks) t.first = kNone;
}

void RebuildAllVoices(SongData& song) {
  for (int t = 0; t < kMelodyTracks; ++t)
    song.listener->RebuildMelodyVoice(t, song.Track(t).instrument, song.Track(t).pipi);
  // Drum voices count from 0: track 8 is drum 0 and track 15 is drum 7.
  for (int t = kMelodyTracks; t < kTrackCount; ++t)
    song.listener->RebuildDrumVoice(t - kMelodyTracks, song.Track(t).instrument);
}

}  // namespace zym

/*
 * Turns waveforms and drum sounds into the shared sample data that the voice buffers play. A
 * melody voice is cut into one cycle per octave and a drum is looked up by name; both then ask a
 * process-wide cache for band-limited levels, which are built only when the cache has none or
 * lacks some that are needed. A VoiceUse, gathered from a track's notes, narrows the build to the
 * levels those notes reach. The finished data is immutable and held by shared pointers, so banks
 * can share it and outlive its replacement in the cache.
 */
#include "sound/voice_bank.h"

#include <algorithm>
#include <list>
#include <mutex>
#include <set>

#include "core/drum_names.h"

namespace zym {

std::vector<uint8_t> MelodyBufferBytes(std::span<const int8_t, kWaveformLength> waveform,
                                       int octave, bool pipi) {
  const OctaveRow& row = kOctaveTable[static_cast<size_t>(octave)];
  const int length = pipi ? row.PipiLength() : row.NormalLength();
  std::vector<uint8_t> bytes(static_cast<size_t>(length));
  int p = 0;
  for (uint8_t& b : bytes) {
    // Flipping the top bit turns signed samples into unsigned ones centred on 128: -128 becomes 0,
    // 0 becomes 128 and 127 becomes 255.
    b = static_cast<uint8_t>(static_cast<uint8_t>(waveform[static_cast<size_t>(p)]) ^ 0x80);
    // Higher steps skip samples to raise the pitch; wrapping lets a buffer longer than one pass
    // repeat the cycle.
    p = (p + row.sample_step) % kWaveformLength;
  }
  return bytes;
}

namespace {

// Band-limiting takes a millisecond or more a sound. Voices rebuilt from the same samples
// (an undo, a load, a swap of tracks, another render in the same process) share what was
// made; copies that no bank uses any more are kept up to a budget, most recent first.
class LevelCache {
 public:
  // `build(have)` makes the levels anew, keeping at least those of `have` built; it is called
  // when nothing is cached for the bytes or the cached copy lacks a level in `need`.
  template <typename Build>
  std::shared_ptr<const SampleLevels> Get(std::span<const uint8_t> bytes, bool periodic, int rate,
                                          const Build& build) {
    // Held while building too, so two threads wanting the same sound build it once. The build
    // callback must not call Get, as the mutex is not recursive.
    std::lock_guard lock(mutex_);
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      if (it->periodic == periodic && it->rate == rate && std::ranges::equal(it->bytes, bytes)) {
        // Splicing moves the node without invalidating `it`, which is still used below.
        entries_.splice(entries_.begin(), entries_, it);
        // Banks already holding the old copy keep it; the new one replaces it here.
        if (auto more = build(it->levels.get())) it->levels = std::move(more);
        return it->levels;
      }
    }
    entries_.push_front(
        {std::vector<uint8_t>(bytes.begin(), bytes.end()), periodic, rate, build(nullptr)});
    Trim();
    return entries_.front().levels;
  }

 private:
  static constexpr size_t kUnusedBudget = 2 << 20;
  struct Entry {
    std::vector<uint8_t> bytes;
    bool periodic;
    int rate;
    std::shared_ptr<const SampleLevels> levels;
  };
  void Trim() {
    size_t unused = 0;
    for (auto it = entries_.begin(); it != entries_.end();) {
      // A count above 1 means something besides the cache holds the levels; dropping the entry
      // would free no samples and only lose the sharing.
      if (it->levels.use_count() > 1) {
        ++it;
        continue;
      }
      unused += it->levels->Bytes();
      // Erased entries stay in the sum, so everything unused behind the first overflow goes as
      // well: with 1.5, 1 and 0.25 MiB unused, front to back, only the first is kept.
      it = unused > kUnusedBudget ? entries_.erase(it) : std::next(it);
    }
  }
  std::mutex mutex_;
  std::list<Entry> entries_;
};

LevelCache& Cache() {
  static LevelCache cache;
  return cache;
}

}  // namespace

std::shared_ptr<const SampleLevels> VoiceBank::Levels(std::span<const uint8_t> bytes, bool periodic,
                                                      const VoiceUse* use) {
  const size_t cycle = bytes.size();
  return Cache().Get(
      bytes, periodic, rate_, [&](const SampleLevels* have) -> std::shared_ptr<const SampleLevels> {
        LevelMask keep = 0;
        if (have) {
          keep = BuiltLevels(*have);
          const size_t n = have->levels.size();
          // Null tells the cache that its copy will do. Here every level is built already: three
          // levels give the mask 0b111. A shift by 64 would be undefined, hence the separate case.
          if (keep == (n >= 64 ? kAllLevels : (LevelMask{1} << n) - 1)) return nullptr;
          if (use && (Reached(*have, cycle, *use) & ~keep) == 0) return nullptr;
        }
        LevelChoice choice;
        // The kept levels are added to the reached ones so that the replacement never has fewer
        // than the copy it replaces.
        if (use)
          choice = [&](const SampleLevels& plan) { return Reached(plan, cycle, *use) | keep; };
        return Build(bytes, periodic, choice);
      });
}

LevelMask VoiceBank::Reached(const SampleLevels& plan, size_t cycle, const VoiceUse& use) const {
  LevelMask mask = 0;
  auto reach = [&](int32_t low, int32_t high) {
    size_t a = plan.LevelFor(low, rate_), b = plan.LevelFor(high, rate_);
    if (a > b) std::swap(a, b);
    // Pitches between the two ends can use any level in between, so the whole span is marked: ends
    // at levels 2 and 4 give 0b11100. The mask has room for 64 levels.
    for (size_t i = a; i <= b && i < 64; ++i) mask |= LevelMask{1} << i;
  };
  for (int o = 0; o < kOctaves; ++o) {
    const auto oi = static_cast<size_t>(o);
    if (!use.used[oi]) continue;
    // Octaves with another cycle length play different bytes, so their notes say nothing about
    // this plan.
    if (plan.periodic && static_cast<size_t>(kOctaveTable[oi].cycle_length) != cycle) continue;
    reach(use.hz[oi][0], use.hz[oi][1]);
    // UseOfTrack puts a drum's range in the first slot only.
    if (!plan.periodic) break;
  }
  return mask;
}

std::shared_ptr<const SampleLevels> VoiceBank::Build(std::span<const uint8_t> bytes, bool periodic,
                                                     const LevelChoice& choice) const {
  std::shared_ptr<const SampleLevels> levels;
  // Starting from the opposite limits lets the first matching octave set both ends. Octaves with
  // equal cycle lengths can then share one set of levels covering them all.
  if (periodic) {
    // Every octave whose buffers repeat a cycle of this length, over the usual settings.
    int32_t low = kMaxFrequency, high = kMinFrequency;
    for (int o = 0; o < kOctaves; ++o) {
      if (static_cast<size_t>(kOctaveTable[static_cast<size_t>(o)].cycle_length) != bytes.size())
        continue;
      low = std::min(low, MelodyFrequency(o, 0, kLowestUsualFreq));
      high = std::max(high, MelodyFrequency(o, 11, kHighestUsualFreq));
    }
    levels = BuildCycleLevels(bytes, rate_, low, high, choice);
  } else {
    // 95 is the highest key that UseOfTrack counts, so no drum note it reports is pitched above
    // this.
    levels = BuildOneShotLevels(bytes, rate_, DrumFrequency(95), choice);
  }
  return levels;
}

bool VoiceBank::MakeMelodyVoice(const WaveTable& table, int track, int waveform, int pipi,
                                const VoiceUse* use) {
  if (waveform < 0 || waveform >= kWaveformCount || track < 0 || track >= 8) return false;
  auto& voice = data_.melody[static_cast<size_t>(track)];
  for (int o = 0; o < kOctaves; ++o) {
    // Both kinds of buffer repeat the octave's cycle; pipi only plays more of it, once.
    const auto cycle = MelodyBufferBytes(table.Waveform(waveform), o, false);
    const OctaveRow& row = kOctaveTable[static_cast<size_t>(o)];
    const int length = pipi != 0 ? row.PipiLength() : row.NormalLength();
    // Only the playing length differs between normal and pipi. The levels are keyed by the plain
    // cycle, so switching pipi finds them in the cache.
    voice[static_cast<size_t>(o)] = std::make_shared<const SampleData>(
        Levels(cycle, true, use), static_cast<uint32_t>(length), kVoiceRate);
  }
  return true;
}

bool VoiceBank::LoadDrumVoice(std::string_view name, int drum, const VoiceUse* use) {
  if (drum < 0 || drum >= kDrumVoices) return false;
  auto& slot = data_.drums[static_cast<size_t>(drum)];
  // Emptied before the lookup, so a missing sound leaves silence and not the previous drum.
  slot.reset();
  const auto sample = FindDrumSample(name);
  if (!sample || sample->byte_count == 0) return false;
  slot = std::make_shared<const SampleData>(Levels(sample->bytes, false, use),
                                            static_cast<uint32_t>(sample->bytes.size()),
                                            sample->format.samples_per_second);
  return true;
}

bool VoiceBank::LoadDrumInstrument(int instrument, int drum, const VoiceUse* use) {
  const auto entry = DrumName(instrument);
  if (!entry) {
    // LoadDrumVoice is not reached without an entry, so the slot is emptied here to give the same
    // result as an unknown name.
    if (drum >= 0 && drum < kDrumVoices) data_.drums[static_cast<size_t>(drum)].reset();
    return false;
  }
  return LoadDrumVoice(entry->resource, drum, use);
}

VoiceUse UseOfTrack(const SongData& song, int track) {
  VoiceUse use;
  if (!song.HasPools() || track < 0 || track >= kTrackCount) return use;
  const TrackInfo& info = song.Track(track);
  const bool melody = track < kMelodyTracks;
  // Impossible bounds stand for no notes; a drum track whose high stays -1 gets no range at all,
  // so none of its levels is asked for.
  int low = 96, high = -1;
  for (NoteIndex i = info.first; i != kNone; i = song.At(track, i).next) {
    const int key = song.At(track, i).key;
    if (key >= 96) continue;
    // Twelve keys to an octave: key 30 marks octave 2.
    if (melody) use.used[static_cast<size_t>(key / 12)] = true;
    low = std::min(low, key);
    high = std::max(high, key);
  }
  if (melody) {
    // Ranges are filled in for every octave, but Reached reads only those marked as used.
    for (int o = 0; o < kOctaves; ++o)
      use.hz[static_cast<size_t>(o)] = {MelodyFrequency(o, 0, info.freq),
                                        MelodyFrequency(o, 11, info.freq)};
  } else if (high >= 0) {
    use.used[0] = true;
    use.hz[0] = {DrumFrequency(low), DrumFrequency(high)};
  }
  return use;
}

size_t VoiceBank::SampleBytes() const {
  std::set<const SampleLevels*> seen;
  size_t bytes = 0;
  auto count = [&](const std::shared_ptr<const SampleData>& d) {
    // Counted by the address of the levels, since separate SampleData objects can share one set.
    if (d && d->levels && seen.insert(d->levels.get()).second) bytes += d->levels->Bytes();
  };
  for (const auto& track : data_.melody)
    for (const auto& d : track) count(d);
  for (const auto& d : data_.drums) count(d);
  return bytes;
}

}  // namespace zym

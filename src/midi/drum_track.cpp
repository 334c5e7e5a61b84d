// The drum track on channel 10: the eight drum tracks merged, each hit one step long, with
// the loop unrolled.
#include <algorithm>
#include <array>
#include <vector>

#include "midi/midi_keys.h"
#include "midi/midi_tracks.h"
#include "midi/midi_writer.h"

namespace zym::midi_detail {

namespace {

constexpr int kDrumTracks = kTrackCount - kMelodyTracks;
// The score reaches 256 measures; drum hits beyond are not exported.
constexpr int64_t kDrumMeasures = 256;

struct Hit {
  uint8_t volume = 0;  // 0: no hit
  uint8_t key = 0;
};

// The steps that hold at least one hit, in order, with each drum track's hit there.
struct HitStep {
  int32_t step;
  std::array<Hit, kDrumTracks> hits;
};

std::vector<HitStep> CollectHits(const SongData& song) {
  const int64_t grid_end = kDrumMeasures * song.info.StepsPerMeasure();
  std::vector<std::pair<int32_t, std::pair<int, Hit>>> all;
  for (int j = 0; j < kDrumTracks; ++j) {
    const int track = kMelodyTracks + j;
    int guard = 0;
    for (NoteIndex i = song.Track(track).first; i != kNone && guard < NOTES_PER_TRACK;
         i = song.At(track, i).next, ++guard) {
      const Note& n = song.At(track, i);
      if (n.key == NO_CHANGE || n.volume == 0 || n.volume == NO_CHANGE) continue;
      if (n.pos < 0 || n.pos >= grid_end) continue;
      all.push_back({n.pos, {j, Hit{n.volume, n.key}}});
    }
  }
  // Stable, so that of two hits of one track at one step the later in the list wins, as a
  // grid cell written twice would keep it.
  std::stable_sort(all.begin(), all.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<HitStep> steps;
  for (const auto& [step, hit] : all) {
    if (steps.empty() || steps.back().step != step) steps.push_back({step, {}});
    steps.back().hits[static_cast<size_t>(hit.first)] = hit.second;
  }
  return steps;
}

void WriteSetup(TrackChunk& chunk) {
  chunk.Delta(4);
  chunk.Bytes({0xB9, 121, 0});  // reset all controllers
  chunk.Delta(8);
  chunk.Bytes({0xB9, 7, 100});  // volume
  chunk.Delta(8);
  chunk.Bytes({0xB9, 91, 80});  // reverb
  chunk.Delta(12);
  chunk.Bytes({0xB9, 11, 127});  // expression
}

}  // namespace

ChunkResult WriteDrumTrack(ByteSink& sink, const SongData& song, const Timeline& timeline) {
  const std::vector<HitStep> steps = CollectHits(song);
  std::array<uint8_t, kDrumTracks> instrument{};
  for (int j = 0; j < kDrumTracks; ++j)
    instrument[static_cast<size_t>(j)] = song.Track(kMelodyTracks + j).instrument;

  TrackChunk chunk(sink);
  chunk.Delta(0);
  chunk.Meta(0x03, std::string_view("DRUMS"));
  chunk.Delta(0);
  chunk.Meta(0x21, std::array<uint8_t, 1>{0});  // MIDI port
  WriteSetup(chunk);

  std::array<bool, kDrumTracks> sounding{};
  std::array<uint8_t, kDrumTracks> sounding_key{};
  const int64_t loop_end = timeline.loop_end;
  int64_t step0 = timeline.lead_in;
  int64_t next = 0;  // the next step to look at
  for (int pass = 0; pass < timeline.repeat; ++pass) {
    if (pass > 0) {
      step0 += timeline.PassShift();
      next = timeline.loop_start;
    }
    while (true) {
      const bool any_sounding = std::find(sounding.begin(), sounding.end(), true) != sounding.end();
      // Only two kinds of step do anything: the one after a hit (its note-offs) and one with
      // hits.
      const auto found =
          std::lower_bound(steps.begin(), steps.end(), next,
                           [](const HitStep& h, int64_t step) { return int64_t{h.step} < step; });
      int64_t step = next;
      if (!any_sounding) {
        if (found == steps.end()) break;
        step = found->step;
      }
      if (step >= loop_end) break;
      const int64_t tick = step0 + step * kTicksPerStep;
      for (size_t j = 0; j < sounding.size(); ++j) {
        if (!sounding[j]) continue;
        chunk.Delta(tick);
        chunk.Bytes({0x89, sounding_key[j], 0});
        sounding[j] = false;
      }
      if (found != steps.end() && found->step == step) {
        for (size_t j = 0; j < sounding.size(); ++j) {
          const Hit& hit = found->hits[j];
          if (hit.volume == 0) continue;
          const uint8_t key = DrumMidiKey(instrument[j], hit.key);
          chunk.Delta(tick);
          chunk.Bytes({0x99, key, NoteOnVelocity(hit.volume)});
          sounding[j] = true;
          sounding_key[j] = key;
        }
      }
      next = step + 1;
    }
  }
  // Hits still sounding after the last pass are left to end by themselves.
  return chunk.Finish();
}

}  // namespace zym::midi_detail

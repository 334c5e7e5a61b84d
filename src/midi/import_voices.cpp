// Melody channels to melody tracks. A track holds one note a step, so the notes of a channel
// are first split into voices: each note goes to the first voice that is silent when it
// starts, else the first whose last note started earlier (that note then ends where this one
// starts), else a new voice. Every channel's fullest voice gets a track first (channels by
// their number of notes), then the other voices by theirs. A note whose voice got no track
// still goes to a track of its channel where it fits between the notes there, else to one
// whose step it starts on is free, else between the notes of any track; only a note that
// finds none of these is left out.
#include <algorithm>
#include <array>
#include <map>

#include "midi/import_parts.h"
#include "midi/midi_writer.h"

namespace zym::import_detail {

namespace {

constexpr int kWaveforms = 100;

struct Voice {
  int channel = 0;
  int64_t last_pos = -1;
  int64_t last_end = -1;
  std::vector<Placed> notes;
};

// The channel's notes that a melody track can hold, in step order, highest key first.
std::vector<Placed> PlaceChannel(const ImportContext& c, int channel, ImportReport& report) {
  const Grid& grid = c.grid;
  std::vector<Placed> notes;
  for (const RawNote& n : c.g.notes) {
    if (n.channel != channel) continue;
    const int key = n.note - c.key_offset;
    if (key < 0 || key >= kKeyCount) {
      ++report.notes_outside_keys;
      continue;
    }
    const int64_t on = grid.PosOf(n.on);
    if (on > grid.LastStep()) {
      ++report.notes_past_end;
      continue;
    }
    // Notes before the first kept measure exist only in an export of ours, never.
    if (on < 0) continue;
    int64_t length = std::max<int64_t>(1, grid.PosOf(n.off) - on);
    length = std::min<int64_t>(length, int64_t{grid.LastStep()} + 1 - on);  // the score ends
    if (length > 255) {
      ++report.notes_shortened;
      length = 255;
    }
    notes.push_back({static_cast<int32_t>(on), static_cast<uint8_t>(key),
                     static_cast<uint8_t>(length), VolumeOf(n.velocity), NO_CHANGE});
  }
  std::stable_sort(notes.begin(), notes.end(), [](const Placed& a, const Placed& b) {
    return a.pos != b.pos ? a.pos < b.pos : a.key > b.key;
  });
  // A note that doubles another of the channel (same step, same key) adds no sound.
  std::vector<Placed> kept;
  kept.reserve(notes.size());
  for (const Placed& n : notes) {
    if (!kept.empty() && kept.back().pos == n.pos && kept.back().key == n.key) {
      kept.back().length = std::max(kept.back().length, n.length);  // the longer sounds on
      ++report.notes_doubled;
      continue;
    }
    kept.push_back(n);
  }
  return kept;
}

std::vector<Voice> SplitVoices(int channel, const std::vector<Placed>& notes) {
  std::vector<Voice> voices;
  for (const Placed& n : notes) {
    Voice* chosen = nullptr;
    for (Voice& v : voices)
      if (v.last_end <= n.pos) {
        chosen = &v;
        break;
      }
    if (!chosen)
      for (Voice& v : voices)
        if (v.last_pos < n.pos) {
          chosen = &v;
          break;
        }
    if (!chosen) chosen = &voices.emplace_back(Voice{channel, -1, -1, {}});
    chosen->notes.push_back(n);
    chosen->last_pos = n.pos;
    chosen->last_end = n.pos + n.length;
  }
  std::stable_sort(voices.begin(), voices.end(),
                   [](const Voice& a, const Voice& b) { return a.notes.size() > b.notes.size(); });
  return voices;
}

// Puts `n` into `track` if it starts where no note sounds and ends before the next one.
bool FitsBetween(std::map<int32_t, Placed>& track, const Placed& n) {
  auto next = track.lower_bound(n.pos);
  if (next != track.end() && next->first < n.pos + n.length) return false;
  if (next != track.begin()) {
    const Placed& before = std::prev(next)->second;
    if (before.pos + before.length > n.pos) return false;
  }
  track.emplace(n.pos, n);
  return true;
}

// A note whose voice got no track: between the notes of one of its channel's tracks, else on
// a free step of one (the note before it then ends there), else between the notes of any
// track, so that a channel without a track of its own still sounds, in another's voice.
bool PlaceLeftOver(const Placed& n, size_t channel_rank,
                   const std::vector<std::pair<size_t, size_t>>& chosen,
                   std::vector<std::map<int32_t, Placed>>& tracks) {
  for (size_t t = 0; t < chosen.size(); ++t)
    if (chosen[t].first == channel_rank && FitsBetween(tracks[t], n)) return true;
  for (size_t t = 0; t < chosen.size(); ++t)
    if (chosen[t].first == channel_rank && tracks[t].emplace(n.pos, n).second) return true;
  for (size_t t = 0; t < chosen.size(); ++t)
    if (FitsBetween(tracks[t], n)) return true;
  return false;
}

// Our export writes a pipi track's note-offs 20 ticks before their step.
bool WrittenAsPipi(const ImportContext& c, int channel) {
  return std::any_of(c.g.notes.begin(), c.g.notes.end(), [&](const RawNote& n) {
    return n.channel == channel && n.off % kTicksPerStep == kTicksPerStep - 20;
  });
}

void SetTrackVoice(const ImportContext& c, int channel, TrackInfo& ti) {
  const int64_t start = [&] {
    for (const RawNote& n : c.g.notes)
      if (n.channel == channel) return n.on;
    return int64_t{0};
  }();
  const int program = ValueAt(c.g.programs, channel, start).value_or(0);
  // Our export writes waveform n as program n.
  ti.instrument = static_cast<uint8_t>(
      c.own_export && program < kWaveforms ? program : WaveformForProgram(program));
  if (!c.own_export) return;
  // It writes the frequency setting as a pitch bend of 8192 + (freq - 1000).
  if (const auto bend = ValueAt(c.g.bends, channel, start); bend && *bend >= 8192 - 1000)
    ti.freq = static_cast<uint16_t>(*bend - 8192 + 1000);
  ti.pipi = WrittenAsPipi(c, channel) ? 1 : 0;
}

// Our own export: channel l is track l, one note a step.
void ImportOwnMelody(const ImportContext& c, SongData& song, SongInfo& info, ImportReport& report) {
  for (int t = 0; t < kMelodyTracks; ++t) {
    SetTrackVoice(c, t, info.tracks[static_cast<size_t>(t)]);
    std::vector<Placed> notes;
    int left = 0;
    // One note a step is all our export writes; a file that only looks like ours may hold
    // more, which no track has room for.
    for (const Placed& n : PlaceChannel(c, t, report)) {
      if (!notes.empty() && notes.back().pos == n.pos)
        ++left;
      else
        notes.push_back(n);
    }
    if (left > 0) report.channels.push_back({t + 1, left});
    WriteTrack(song, t, Merge(notes, PanStepsOf(c.g, t, c.grid), PanRule::kCarried), report);
  }
}

}  // namespace

void ImportMelody(const ImportContext& c, SongData& song, SongInfo& info, ImportReport& report) {
  if (c.own_export) {
    ImportOwnMelody(c, song, info, report);
    return;
  }
  std::array<std::vector<Voice>, kMidiChannels> voices;
  std::vector<int> channels;
  for (int ch = 0; ch < kMidiChannels; ++ch) {
    if (ch == kDrumChannel) continue;
    voices[static_cast<size_t>(ch)] = SplitVoices(ch, PlaceChannel(c, ch, report));
    if (!voices[static_cast<size_t>(ch)].empty()) channels.push_back(ch);
  }
  const auto notes_of = [&](int ch) {
    size_t n = 0;
    for (const Voice& v : voices[static_cast<size_t>(ch)]) n += v.notes.size();
    return n;
  };
  std::stable_sort(channels.begin(), channels.end(),
                   [&](int a, int b) { return notes_of(a) > notes_of(b); });

  // (channel rank, voice rank) of each track: first every channel's fullest voice, then the
  // remaining voices by their notes.
  std::vector<std::pair<size_t, size_t>> chosen;
  for (size_t r = 0; r < channels.size() && chosen.size() < kMelodyTracks; ++r)
    chosen.push_back({r, 0});
  std::vector<std::pair<size_t, size_t>> rest;
  for (size_t r = 0; r < channels.size(); ++r)
    for (size_t v = 1; v < voices[static_cast<size_t>(channels[r])].size(); ++v)
      rest.push_back({r, v});
  std::stable_sort(rest.begin(), rest.end(), [&](const auto& a, const auto& b) {
    return voices[static_cast<size_t>(channels[a.first])][a.second].notes.size() >
           voices[static_cast<size_t>(channels[b.first])][b.second].notes.size();
  });
  for (const auto& cv : rest) {
    if (chosen.size() == kMelodyTracks) break;
    chosen.push_back(cv);
  }
  // A channel's tracks side by side.
  std::sort(chosen.begin(), chosen.end());

  std::vector<std::map<int32_t, Placed>> tracks(chosen.size());
  for (size_t t = 0; t < chosen.size(); ++t)
    for (const Placed& n :
         voices[static_cast<size_t>(channels[chosen[t].first])][chosen[t].second].notes)
      tracks[t].emplace(n.pos, n);
  for (size_t r = 0; r < channels.size(); ++r) {
    const auto& list = voices[static_cast<size_t>(channels[r])];
    int left = 0;
    for (size_t v = 0; v < list.size(); ++v) {
      if (std::find(chosen.begin(), chosen.end(), std::pair{r, v}) != chosen.end()) continue;
      for (const Placed& n : list[v].notes)
        if (!PlaceLeftOver(n, r, chosen, tracks)) ++left;
    }
    if (left > 0) report.channels.push_back({channels[r] + 1, left});
  }
  std::sort(report.channels.begin(), report.channels.end(),
            [](const auto& a, const auto& b) { return a.channel < b.channel; });

  for (size_t t = 0; t < chosen.size(); ++t) {
    const int channel = channels[chosen[t].first];
    SetTrackVoice(c, channel, info.tracks[t]);
    std::vector<Placed> notes;
    notes.reserve(tracks[t].size());
    for (const auto& [pos, n] : tracks[t]) notes.push_back(n);
    WriteTrack(song, static_cast<int>(t),
               Merge(notes, PanStepsOf(c.g, channel, c.grid), PanRule::kOnTheirStep), report);
  }
}

}  // namespace zym::import_detail

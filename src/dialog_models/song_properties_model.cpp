#include "dialog_models/song_properties_model.h"
#include "core/message_ids.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "core/message_table.h"

namespace zym {

namespace {

namespace id = song_properties_ids;

constexpr int kMsgWaitRange = 45;
constexpr int kMsgStepsRange = 47;
constexpr int kMsgLoopOrder = 51;
constexpr int kMsgBeatsRange = 54;
constexpr int kCaptionStepsError = 9;
constexpr int kCaptionBeatsError = 13;
constexpr int kCaptionLoopError = 17;
constexpr int kCaptionWaitError = 24;

constexpr int kMinWait = 1;
constexpr int kMaxWait = 2000;
constexpr int kMinGrid = 1;
constexpr int kMaxGrid = 127;
constexpr int kMinFreq = 100;
constexpr int kMaxFreq = 1900;
constexpr int64_t kMillisPerMinute = 60000;

const std::string kEmpty;

std::string Number(int64_t value) {
  return std::to_string(value);
}

// A field's value as the dialog stores it in a 16-bit header field: modulo 65536.
uint16_t AsU16(int32_t value) {
  return static_cast<uint16_t>(value);
}

int64_t Unit(bool precise, int beats, int steps) {
  return precise ? 1 : int64_t{beats} * steps;
}

// Integer division that a damaged song's zero grid or wait cannot break.
int64_t Divide(int64_t value, int64_t by) {
  return by == 0 ? 0 : value / by;
}

}  // namespace

std::vector<std::string_view> GridPresetNames() {
  return MessageItems(kGridMessage);
}

SongPropertiesModel::SongPropertiesModel(SongData& song, bool& precise)
    : song_(song), precise_(precise) {
  const SongInfo& info = song.info;
  fields_[id::kWait] = Number(info.wait);
  fields_[id::kBpm] = Number(Divide(kMillisPerMinute, int64_t{info.steps_per_beat} * info.wait));
  shown_wait_ = fields_[id::kWait];
  shown_bpm_ = fields_[id::kBpm];

  grid_row_ = kGridCustomRow;
  for (int row = 1; row < static_cast<int>(kGridPresets.size()); ++row) {
    const GridPreset& p = kGridPresets[static_cast<size_t>(row)];
    if (p.beats_per_measure == info.beats_per_measure && p.steps_per_beat == info.steps_per_beat) {
      grid_row_ = row;
      break;
    }
  }
  fields_[id::kCustomBeats] = Number(info.beats_per_measure);
  fields_[id::kCustomSteps] = Number(info.steps_per_beat);

  ShowLoop();

  for (int t = 0; t < kMelodyTracks; ++t) {
    fields_[id::kFreqFields[static_cast<size_t>(t)]] = Number(song.Track(t).freq);
    pipi_[static_cast<size_t>(t)] = song.Track(t).pipi != 0;
  }
}

const std::string& SongPropertiesModel::Field(int field) const {
  const auto it = fields_.find(field);
  return it == fields_.end() ? kEmpty : it->second;
}

void SongPropertiesModel::SetField(int field, std::string_view text) {
  const auto it = fields_.find(field);
  if (it != fields_.end()) it->second = std::string(text);
}

void SongPropertiesModel::SelectGridRow(int row) {
  grid_row_ = (row >= 0 && row < static_cast<int>(kGridPresets.size())) ? row : -1;
}

void SongPropertiesModel::SetPrecise(bool precise) {
  if (precise == precise_) return;
  precise_ = precise;
  ShowLoop();
}

bool SongPropertiesModel::Pipi(int track) const {
  return IsMelodyTrack(track) && pipi_[static_cast<size_t>(track)];
}

void SongPropertiesModel::SetPipi(int track, bool ticked) {
  if (IsMelodyTrack(track)) pipi_[static_cast<size_t>(track)] = ticked;
}

// The stored loop in the unit of the song's own grid, whatever the list shows.
void SongPropertiesModel::ShowLoop() {
  const SongInfo& info = song_.info;
  shown_unit_ = Unit(precise_, info.beats_per_measure, info.steps_per_beat);
  shown_start_ = Number(Divide(info.loop_start, shown_unit_));
  shown_end_ = Number(Divide(info.loop_end, shown_unit_));
  fields_[id::kLoopStart] = shown_start_;
  fields_[id::kLoopEnd] = shown_end_;
}

PropertiesNotice SongPropertiesModel::ReadGrid(Grid& grid) const {
  if (grid_row_ > kGridCustomRow) {
    const GridPreset& p = kGridPresets[static_cast<size_t>(grid_row_)];
    grid = {p.beats_per_measure, p.steps_per_beat};
    return {};
  }
  const int beats = ReadFieldNumber(Field(id::kCustomBeats), kGridFieldChars);
  if (beats < kMinGrid || beats > kMaxGrid) return {kMsgBeatsRange, kCaptionBeatsError};
  const int steps = ReadFieldNumber(Field(id::kCustomSteps), kGridFieldChars);
  if (steps < kMinGrid || steps > kMaxGrid) return {kMsgStepsRange, kCaptionStepsError};
  grid = {beats, steps};
  return {};
}

PropertiesNotice SongPropertiesModel::WaitFromBpm() {
  const int64_t bpm = ReadFieldNumber(Field(id::kBpm), kConversionChars);
  if (bpm <= 0) return {};
  Grid grid;
  if (const PropertiesNotice refused = ReadGrid(grid); refused.text != 0) return refused;
  fields_[id::kWait] = Number(kMillisPerMinute / bpm / grid.steps);
  return {};
}

PropertiesNotice SongPropertiesModel::BpmFromWait() {
  const int64_t wait = ReadFieldNumber(Field(id::kWait), kConversionChars);
  if (wait <= 0) return {};
  Grid grid;
  if (const PropertiesNotice refused = ReadGrid(grid); refused.text != 0) return refused;
  fields_[id::kBpm] = Number(kMillisPerMinute / (wait * grid.steps));
  return {};
}

// A loop field in steps. One left as it was shown, in the unit it was shown in, keeps the
// song's exact step: otherwise a loop that is no whole number of measures, or one whose step
// has more digits than the field reads, would move although the user never touched it.
int32_t SongPropertiesModel::LoopValue(int field, int32_t stored, int64_t unit) const {
  const std::string& shown = field == id::kLoopStart ? shown_start_ : shown_end_;
  if (unit == shown_unit_ && Field(field) == shown) return stored;
  // At most 127 x 127 x 65535 steps: within 32 bits.
  return static_cast<int32_t>(unit * AsU16(ReadFieldNumber(Field(field), kFieldChars)));
}

int64_t NearestWait(int64_t bpm, int64_t steps_per_beat) {
  if (bpm <= 0 || steps_per_beat <= 0) return 0;
  const int64_t per_step = bpm * steps_per_beat;  // steps a minute
  const int64_t low = std::max<int64_t>(1, kMillisPerMinute / per_step);
  // Of the two waits around the exact one, the one whose BPM lies nearer: |60000 / (w s) - b|
  // compared without division, as |60000 - b w s| / w.
  const auto off = [&](int64_t w) { return std::abs(kMillisPerMinute - per_step * w); };
  return off(low + 1) * low < off(low) * (low + 1) ? low + 1 : low;
}

SongPropertiesOk SongPropertiesModel::Ok(SongPropertiesHost& host) {
  SongPropertiesOk result;
  // Every check comes before the snapshot, so that a refused OK leaves neither an undo step
  // nor the modified mark behind.
  int32_t wait = ReadFieldNumber(Field(id::kWait), kFieldChars);
  // A BPM typed and confirmed is the tempo meant, unless the Wait was typed as well.
  if (Field(id::kWait) == shown_wait_ && Field(id::kBpm) != shown_bpm_) {
    Grid bpm_grid;
    const int64_t bpm = ReadFieldNumber(Field(id::kBpm), kConversionChars);
    if (bpm > 0 && ReadGrid(bpm_grid).text == 0)
      wait =
          static_cast<int32_t>(std::min<int64_t>(NearestWait(bpm, bpm_grid.steps), kMaxWait + 1));
  }
  if (wait < kMinWait || wait > kMaxWait) {
    result.notices.push_back({kMsgWaitRange, kCaptionWaitError});
    return result;
  }
  Grid grid;
  if (const PropertiesNotice refused = ReadGrid(grid); refused.text != 0) {
    result.notices.push_back(refused);
    return result;
  }
  const int64_t unit = Unit(precise_, grid.beats, grid.steps);
  const int32_t loop_start = LoopValue(id::kLoopStart, song_.info.loop_start, unit);
  const int32_t loop_end = LoopValue(id::kLoopEnd, song_.info.loop_end, unit);
  if (loop_end <= loop_start) {
    result.notices.push_back({kMsgLoopOrder, kCaptionLoopError});
    return result;
  }

  SongInfo info;
  GetSongInfo(song_, info);
  info.wait = static_cast<uint16_t>(wait);
  info.beats_per_measure = static_cast<uint8_t>(grid.beats);
  info.steps_per_beat = static_cast<uint8_t>(grid.steps);
  info.loop_start = loop_start;
  info.loop_end = loop_end;
  for (int t = 0; t < kMelodyTracks; ++t) {
    const uint16_t freq =
        AsU16(ReadFieldNumber(Field(id::kFreqFields[static_cast<size_t>(t)]), kFieldChars));
    if (freq < kMinFreq || freq > kMaxFreq)
      result.notices.push_back({msg::kFrequencyRange, caption::kFrequencyNotice});
    info.tracks[static_cast<size_t>(t)].freq = freq;
    info.tracks[static_cast<size_t>(t)].pipi = pipi_[static_cast<size_t>(t)] ? 1 : 0;
  }

  host.TakeSnapshot();
  // SET_WAIT shows the wait in the track bar; SET_GRID gives the view its extent and grid.
  SetSongInfo(song_, info, kMask);
  for (int t = 0; t < kMelodyTracks; ++t)
    song_.listener->RebuildMelodyVoice(t, song_.Track(t).instrument, song_.Track(t).pipi);
  host.SongChanged();
  result.close = true;
  return result;
}

}  // namespace zym

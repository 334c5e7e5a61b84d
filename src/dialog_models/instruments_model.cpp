/*
 * Keeps a working copy of the tracks' values and makes the sound engine follow each instrument
 * choice at once. TakeSongValues fills the copy and the edit fields; ChooseRow and ClickAt write
 * an instrument into the copy and rebuild that track's voice, while typed frequencies and pipi
 * boxes wait in arrays of their own until Save folds them in. The preview key and layout live in
 * the memory struct passed in, so they outlast the model. Save and Cancel end by setting closed_,
 * which turns later choices, clicks, Reset, Save and Cancel into no-ops.
 */
#include "dialog_models/instruments_model.h"
#include "core/message_ids.h"

#include <algorithm>

#include "core/message_table.h"
#include "view/wave_picture.h"

namespace zym {

namespace {

constexpr std::array<std::string_view, 12> kNoteNames{"C",  "C#", "D",  "D#", "E",  "F",
                                                      "F#", "G",  "G#", "A",  "A#", "B"};

// Positions in the dialog's client coordinates.
constexpr int kListWidth = 77;
constexpr int kMelodyListTop = 54;
constexpr int kMelodyLabelTop = 36, kDrumLabelTop = 588, kLabelHeight = 18;
constexpr int kLabelRowRight = 646;  // the label rows' click regions end here
constexpr int kPictureLeft = 642, kPictureTop = 73;
struct LayoutRow {
  int melody_height;
  int drum_top;
  int drum_height;
};
// The three numbers of a row belong together: the drum lists start 8 below the melody lists and
// end at 586, just above the drum labels. First row: 54 + 240 + 8 = 302, and 302 + 284 = 586.
constexpr std::array<LayoutRow, kInstrumentsLayouts> kLayouts{{
    {240, 302, 284},
    {484, 546, 40},
    {40, 102, 484},
}};

constexpr int kMaxKey = kKeyCount - 1;
constexpr int kRecommendedLowest = 100, kRecommendedHighest = 1900;
constexpr int kFrequencyTextLength = 6;
// The selection shows as the tenth visible row.
constexpr int kRowsAboveSelection = 9;

// Melody and drum tracks share eight columns, with 9 extra pixels between the fourth and the
// fifth. Tracks 3 and 11 start at 238 and end at 315; tracks 4 and 12 start at 324.
int ListLeft(int track) {
  const int i = track % kMelodyTracks;
  return i <= 3 ? 7 + kListWidth * i : 16 + kListWidth * i;
}

bool ValidTrack(int track) {
  return track >= 0 && track < kTrackCount;
}

// A bad track has 0 rows, so no row number passes a range test against it.
int RowCount(int track) {
  return IsMelodyTrack(track) ? kWavePictureWaveforms : IsDrumTrack(track) ? kDrumCount : 0;
}

// "Wave-%02d" and "Wave-%02d*" with the number in two digits.
std::string WaveRow(int message, int waveform) {
  const std::string_view text = MessageText(message);
  // A text without the field is returned unchanged. Otherwise the field's four characters are
  // replaced, so waveform 7 gives "Wave-07".
  const size_t field = text.find("%02d");
  if (field == std::string_view::npos) return std::string(text);
  std::string digits = std::to_string(waveform);
  if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
  return std::string(text.substr(0, field)) + digits + std::string(text.substr(field + 4));
}

std::string ListItem(int message, int track) {
  const std::vector<std::string_view> items = MessageItems(message);
  if (track < 0 || static_cast<size_t>(track) >= items.size()) return {};
  return std::string(items[static_cast<size_t>(track)]);
}

}  // namespace

std::string_view NoteName(int key) {
  // The second modulo handles negative keys: -1 % 12 is -1, which becomes 11 and names "B".
  return kNoteNames[static_cast<size_t>(((key % 12) + 12) % 12)];
}

const std::array<int, kDrumCount>& DrumListOrder() {
  // Inverts the drums' list_position into a table from row to drum number, built once at the first
  // call. Each drum needs a position of its own within 0 .. kDrumCount - 1: a duplicate would hide
  // one drum, and a larger one would write past the array.
  static const std::array<int, kDrumCount> order = [] {
    std::array<int, kDrumCount> rows{};
    for (int n = 0; n < kDrumCount; ++n) rows[static_cast<size_t>(DrumName(n)->list_position)] = n;
    return rows;
  }();
  return order;
}

int ReadFrequencyText(std::string_view text) {
  // Blanks and the sign count toward the six characters: two blanks followed by "12345" read as
  // 1234.
  text = text.substr(0, std::min<size_t>(text.size(), kFrequencyTextLength));
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  int value = 0;  // at most six characters: no overflow
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    value = value * 10 + (text[i] - '0');
  return negative ? -value : value;
}

// Above 65535 the setting is 65535; otherwise its low 16 bits, so -1 gives 65535, as Song
// Properties stores a frequency.
uint16_t StoredFrequency(int value) {
  return static_cast<uint16_t>(std::min(value, 65535));
}

InstrumentsModel::InstrumentsModel(SongData& song, InstrumentsMemory& memory, InstrumentsHost& host,
                                   Surface picture)
    : song_(song), memory_(memory), host_(host), picture_(std::move(picture)) {
  // Remembered values are checked before use, because the layout indexes kLayouts directly. A bad
  // key moves to the nearest end, a bad layout goes back to 0.
  memory_.preview_key = std::clamp(memory_.preview_key, 0, kMaxKey);
  if (memory_.layout < 0 || memory_.layout >= kInstrumentsLayouts) memory_.layout = 0;
  TakeSongValues();
}

// Drops all unsaved edits, and also resets the selection and the note label. The preview key and
// layout are left alone, so Reset sets those itself.
void InstrumentsModel::TakeSongValues() {
  GetSongInfo(song_, working_);
  for (int t = 0; t < kMelodyTracks; ++t) {
    const TrackInfo& info = working_.tracks[static_cast<size_t>(t)];
    song_waves_[static_cast<size_t>(t)] = info.instrument;
    freq_text_[static_cast<size_t>(t)] = std::to_string(info.freq);
    pipi_[static_cast<size_t>(t)] = info.pipi != 0;
  }
  selected_ = 0;
  note_named_ = false;
}

std::vector<std::string> InstrumentsModel::ListRows(int track) const {
  std::vector<std::string> rows;
  if (IsMelodyTrack(track)) {
    rows.reserve(kWavePictureWaveforms);
    for (int n = 0; n < kWavePictureWaveforms; ++n) {
      // The star follows the song's waveform, not the working copy's, so it stays put while the
      // selection moves.
      const bool songs = n == song_waves_[static_cast<size_t>(track)];
      rows.push_back(WaveRow(songs ? wave_msg::kSongsWave : wave_msg::kWave, n));
    }
  } else if (IsDrumTrack(track)) {
    rows.reserve(kDrumCount);
    for (int drum : DrumListOrder()) rows.emplace_back(DrumName(drum)->name);
  }
  return rows;
}

int InstrumentsModel::ListSelection(int track) const {
  if (!ValidTrack(track)) return -1;
  const int instrument = working_.tracks[static_cast<size_t>(track)].instrument;
  // The stored number can lie beyond the list; then no row is selected.
  if (IsMelodyTrack(track)) return instrument < kWavePictureWaveforms ? instrument : -1;
  const auto drum = DrumName(instrument);
  return drum ? drum->list_position : -1;
}

int InstrumentsModel::ListTopRow(int track) const {
  // Selection 25 gives top row 16, which puts 25 tenth. Selections below 9, and -1, give 0.
  return std::max(0, ListSelection(track) - kRowsAboveSelection);
}

std::string InstrumentsModel::TrackLabel(int track) const {
  return ListItem(track == selected_ ? wave_msg::kSelectedTrackNames : wave_msg::kTrackNames,
                  track);
}

std::string InstrumentsModel::FreqText(int track) const {
  return IsMelodyTrack(track) ? freq_text_[static_cast<size_t>(track)] : std::string();
}

bool InstrumentsModel::Pipi(int track) const {
  return IsMelodyTrack(track) && pipi_[static_cast<size_t>(track)];
}

std::string InstrumentsModel::NoteLabel() const {
  return note_named_ ? std::string(NoteName(memory_.preview_key)) : std::string("Note");
}

Rect InstrumentsModel::ListPlace(int track) const {
  if (!ValidTrack(track)) return {};
  const LayoutRow& l = kLayouts[static_cast<size_t>(memory_.layout)];
  const int left = ListLeft(track);
  if (IsMelodyTrack(track))
    return {left, kMelodyListTop, left + kListWidth, kMelodyListTop + l.melody_height};
  return {left, l.drum_top, left + kListWidth, l.drum_top + l.drum_height};
}

// Unlike the lists, the labels stay where they are in every layout.
Rect InstrumentsModel::LabelPlace(int track) const {
  if (!ValidTrack(track)) return {};
  const int left = ListLeft(track);
  const int top = IsMelodyTrack(track) ? kMelodyLabelTop : kDrumLabelTop;
  return {left, top, left + kListWidth, top + kLabelHeight};
}

Rect InstrumentsModel::PicturePlace() const {
  return {kPictureLeft, kPictureTop, kPictureLeft + kWavePictureWidth,
          kPictureTop + kWavePictureHeight};
}

void InstrumentsModel::ChooseRow(int track, int row) {
  if (closed_ || !ValidTrack(track) || row < 0 || row >= RowCount(track)) return;
  selected_ = track;
  host_.StopAllNotes();
  TrackInfo& info = working_.tracks[static_cast<size_t>(track)];
  if (IsMelodyTrack(track)) {
    // The pipi flag comes from the working copy, not from the box, so a changed box is first heard
    // after Save.
    host_.MakeMelodyVoice(track, row, info.pipi);
    info.instrument = static_cast<uint8_t>(row);
  } else {
    // A drum row is a list position and must be turned into the drum number that the voice and the
    // song use.
    const int drum = DrumListOrder()[static_cast<size_t>(row)];
    host_.RebuildDrumVoice(track - kMelodyTracks, drum);
    info.instrument = static_cast<uint8_t>(drum);
  }
  host_.PreviewNote(memory_.preview_key, track, kInstrumentsPreviewFreq,
                    kInstrumentsPreviewMilliseconds);
}

void InstrumentsModel::FocusList(int track) {
  if (ValidTrack(track)) selected_ = track;
}

// The text is kept as typed; it is parsed only in Save.
void InstrumentsModel::SetFreqText(int track, std::string_view text) {
  if (IsMelodyTrack(track)) freq_text_[static_cast<size_t>(track)] = std::string(text);
}

void InstrumentsModel::SetPipi(int track, bool on) {
  if (IsMelodyTrack(track)) pipi_[static_cast<size_t>(track)] = on;
}

void InstrumentsModel::MoveSlider(int key) {
  // Goes straight into the remembered settings, so the key survives Cancel.
  memory_.preview_key = std::clamp(key, 0, kMaxKey);
  note_named_ = true;
}

int InstrumentsModel::ClickAt(int x, int y) {
  if (closed_) return -1;
  if (x < kLabelRowRight && y >= kMelodyLabelTop && y < kMelodyLabelTop + kLabelHeight) {
    // A click on the melody labels toggles between layouts 1 and 0, and from 2 goes to 1. The drum
    // labels do the same with layout 2.
    memory_.layout = memory_.layout == 1 ? 0 : 1;
    return -1;
  }
  if (x < kLabelRowRight && y >= kDrumLabelTop && y < kDrumLabelTop + kLabelHeight) {
    memory_.layout = memory_.layout == 2 ? 0 : 2;
    return -1;
  }
  // Only points on the picture pick: a press just left of it or above it is not cell 0.
  const int waveform = WaveformAt(x - kPictureLeft, y - kPictureTop);
  if (waveform < 0 || !IsMelodyTrack(selected_)) return -1;
  PickWaveform(waveform);
  return waveform;
}

// ClickAt has already made sure that a melody track is selected and the waveform is valid; nothing
// is checked again here.
void InstrumentsModel::PickWaveform(int waveform) {
  TrackInfo& info = working_.tracks[static_cast<size_t>(selected_)];
  host_.MakeMelodyVoice(selected_, waveform, info.pipi);
  // The stop must come before PianoNoteOn, since it would end the new held note as well.
  host_.StopAllNotes();
  host_.PianoNoteOn(memory_.preview_key, selected_, kInstrumentsPreviewFreq, 1);
  info.instrument = static_cast<uint8_t>(waveform);
}

void InstrumentsModel::ReleaseButton() {
  host_.StopAllNotes();
}

void InstrumentsModel::CycleLayout() {
  memory_.layout = (memory_.layout + 1) % kInstrumentsLayouts;
}

// Builds from the working copy, so Reset and Cancel must call TakeSongValues first to get the
// song's voices back.
void InstrumentsModel::RebuildAllVoices() {
  for (int t = 0; t < kMelodyTracks; ++t) {
    const TrackInfo& info = working_.tracks[static_cast<size_t>(t)];
    host_.MakeMelodyVoice(t, info.instrument, info.pipi);
  }
  for (int t = kMelodyTracks; t < kTrackCount; ++t)
    host_.RebuildDrumVoice(t - kMelodyTracks, working_.tracks[static_cast<size_t>(t)].instrument);
}

void InstrumentsModel::Reset() {
  if (closed_) return;
  memory_.preview_key = kInstrumentsPreviewKey;
  memory_.layout = 0;
  TakeSongValues();
  RebuildAllVoices();
}

void InstrumentsModel::Save() {
  if (closed_) return;
  host_.StopAllNotes();
  // Must come before SetSongInfo, or undo would hold the new values.
  host_.TakeSnapshot();
  bool outside = false;
  for (int t = 0; t < kMelodyTracks; ++t) {
    const int value = ReadFrequencyText(freq_text_[static_cast<size_t>(t)]);
    // The value is tested as typed, and several bad fields still lead to one notice.
    outside = outside || value < kRecommendedLowest || value > kRecommendedHighest;
    TrackInfo& info = working_.tracks[static_cast<size_t>(t)];
    info.freq = StoredFrequency(value);
    info.pipi = pipi_[static_cast<size_t>(t)] ? 1 : 0;
  }
  // A notice only: the values are stored all the same.
  if (outside) host_.ShowMessage(msg::kFrequencyRange, caption::kFrequencyNotice);
  SetSongInfo(song_, working_, SET_FREQ | SET_INSTRUMENT | SET_PIPI);
  // The boxes may have changed pipi, so the melody voices are built again. Drum voices already
  // match from ChooseRow.
  for (int t = 0; t < kMelodyTracks; ++t) {
    const TrackInfo& info = working_.tracks[static_cast<size_t>(t)];
    host_.MakeMelodyVoice(t, info.instrument, info.pipi);
  }
  closed_ = true;
}

void InstrumentsModel::Cancel() {
  if (closed_) return;
  host_.StopAllNotes();
  TakeSongValues();
  RebuildAllVoices();
  closed_ = true;
}

// Relies on the closed_ tests in Save and Cancel: after the window has saved, a kCancel answer
// undoes nothing.
void InstrumentsModel::Finish(DialogAnswer answer) {
  if (answer == DialogAnswer::kOk)
    Save();
  else
    Cancel();
}

}  // namespace zym

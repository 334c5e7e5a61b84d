/*
 * Holds the pan and volume of sixteen tracks as text and converts them to numbers only when a
 * button, a save or OK needs them. The fill buttons and a load write plain numbers back as text
 * without touching the song. OK alone stores into the song, after every field has passed its range
 * test. Operations that can fail return a notice, and one without text means there is nothing to
 * show, as after a cancelled file dialog.
 */
#include "dialog_models/default_pan_volume_model.h"
#include "core/message_ids.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <numbers>

namespace zym {

namespace {

namespace id = pan_volume_ids;

// The stored flag stays false here, so a notice with a message never reports that the song took
// the values.
PanVolumeNotice Notice(int text, int caption) {
  PanVolumeNotice notice;
  notice.text = text;
  notice.caption = caption;
  return notice;
}

PanVolumeNotice FileNotice(const std::string& file, const std::string& why) {
  PanVolumeNotice notice = Notice(msg::kCouldNotAccess, caption::kError);
  notice.file = file;
  notice.why = why;
  return notice;
}

constexpr size_t kFieldChars = 31;  // what the dialog reads of a field
constexpr int kResetPan = 6;
constexpr int kResetVolume = 200;
constexpr int kRandomVolumeTop = 253;

// Indexed by track: the first row holds the eight melody tracks, the second the drum tracks.
constexpr std::array<int32_t, kTrackCount> kPresetPans{6, 6, 5, 4, 8, 9, 3, 7,
                                                       6, 7, 5, 5, 6, 6, 8, 4};
constexpr std::array<int32_t, kTrackCount> kPresetVolumes{180, 210, 170, 150, 150, 190, 120, 140,
                                                          180, 190, 225, 230, 195, 200, 180, 190};

// The track whose pan (or volume) field has this id, or -1.
int TrackOfField(int field, int first_melody, int first_drum) {
  // Drum tracks are numbered after the melody tracks: pan field 1022 lies 2 past the first drum
  // pan field 1020, so it is track 8 + 2 = 10.
  if (field >= first_melody && field < first_melody + kMelodyTracks) return field - first_melody;
  if (field >= first_drum && field < first_drum + kMelodyTracks)
    return kMelodyTracks + field - first_drum;
  return -1;
}

}  // namespace

int PanFieldId(int track) {
  return track < kMelodyTracks ? id::kFirstMelodyPan + track
                               : id::kFirstDrumPan + track - kMelodyTracks;
}

int VolumeFieldId(int track) {
  return track < kMelodyTracks ? id::kFirstMelodyVolume + track
                               : id::kFirstDrumVolume + track - kMelodyTracks;
}

double NormalRandom(RandomSource& random) {
  // Zero is drawn again because its logarithm is infinite. The smallest value left, 1 / 32767,
  // limits the result to about 4.56 either way.
  double u1 = 0;
  while (u1 == 0) u1 = random.Next() / static_cast<double>(RandomSource::kMax);
  const double u2 = random.Next() / static_cast<double>(RandomSource::kMax);
  return std::sqrt(-2.0 * std::log(u1)) * std::sin(2.0 * std::numbers::pi * u2);
}

PviValues PresetPanVolume() {
  return {kPresetPans, kPresetVolumes};
}

DefaultPanVolumeModel::DefaultPanVolumeModel(SongData& song, const std::string& current_file_name,
                                             bool untitled, RandomSource& random)
    : song_(song),
      random_(random),
      offered_(PviNameFor(current_file_name)),
      song_file_(untitled ? std::string() : current_file_name) {
  Show(DefaultsOf(song));
}

// Overwrites all the fields and tests no range, so a loaded file may show numbers that OK will
// refuse.
void DefaultPanVolumeModel::Show(const PviValues& values) {
  for (size_t t = 0; t < kTrackCount; ++t) {
    pan_[t] = std::to_string(values.pan[t]);
    volume_[t] = std::to_string(values.volume[t]);
  }
}

const std::string& DefaultPanVolumeModel::Field(int field) const {
  // The function returns a reference, so the empty text has to outlive the call.
  static const std::string kEmpty;
  if (const int t = TrackOfField(field, id::kFirstMelodyPan, id::kFirstDrumPan); t >= 0)
    return pan_[static_cast<size_t>(t)];
  if (const int t = TrackOfField(field, id::kFirstMelodyVolume, id::kFirstDrumVolume); t >= 0)
    return volume_[static_cast<size_t>(t)];
  return kEmpty;
}

void DefaultPanVolumeModel::SetField(int field, std::string_view text) {
  // The text is kept exactly as typed; a bad value is noticed only when OK converts and tests it.
  if (const int t = TrackOfField(field, id::kFirstMelodyPan, id::kFirstDrumPan); t >= 0)
    pan_[static_cast<size_t>(t)] = text;
  else if (const int v = TrackOfField(field, id::kFirstMelodyVolume, id::kFirstDrumVolume); v >= 0)
    volume_[static_cast<size_t>(v)] = text;
}

// Save and OK both read the fields through here, so they agree on what a text means.
PviValues DefaultPanVolumeModel::Numbers() const {
  PviValues values;
  for (size_t t = 0; t < kTrackCount; ++t) {
    values.pan[t] = ReadFieldNumber(pan_[t], kFieldChars);
    values.volume[t] = ReadFieldNumber(volume_[t], kFieldChars);
  }
  return values;
}

// The load and save buttons also give false here, since they need a chooser and return a notice.
bool DefaultPanVolumeModel::PressFill(int button) {
  switch (button) {
    case id::kCopyFirst:
      CopyFirstToAll();
      return true;
    case id::kPreset:
      Preset();
      return true;
    case id::kVolume95:
      Volume95();
      return true;
    case id::kRandomPan:
      RandomPan();
      return true;
    case id::kRandomVolume:
      RandomVolume();
      return true;
    case id::kReset:
      Reset();
      return true;
    default:
      return false;
  }
}

void DefaultPanVolumeModel::CopyFirstToAll() {
  // Both numbers are read before the fill, which rewrites the first track too, so all tracks show
  // the converted number and not the typed text.
  const std::string pan = std::to_string(ReadFieldNumber(pan_[0], kFieldChars));
  const std::string volume = std::to_string(ReadFieldNumber(volume_[0], kFieldChars));
  pan_.fill(pan);
  volume_.fill(volume);
}

void DefaultPanVolumeModel::Preset() {
  Show(PresetPanVolume());
}

// Widening to 64 bits keeps the product with 95 from overflowing on a huge typed number. 150 gives
// 14250 / 100 = 142, and repeated presses compound: 200, 190, 180.
void DefaultPanVolumeModel::Volume95() {
  // Integer division drops the remainder toward zero; there is no clamp.
  for (std::string& field : volume_)
    field = std::to_string(int64_t{ReadFieldNumber(field, kFieldChars)} * 95 / 100);
}

void DefaultPanVolumeModel::RandomPan() {
  for (std::string& field : pan_) {
    // Centred on 6 with deviation 2, and the cast cuts the fraction: a draw of 0.7 gives 7.4,
    // stored as 7. Extreme draws reach about 15 or -3, hence the clamp.
    const int value = static_cast<int>(2.0 * NormalRandom(random_) + 6.0);
    field = std::to_string(std::clamp(value, 0, int{kMaxPan}));
  }
}

void DefaultPanVolumeModel::RandomVolume() {
  for (std::string& field : volume_) {
    // Centred on 185 with deviation 18: a draw of 1.5 gives 212. The largest draw would give about
    // 267, so the upper limit matters, while the lowest stays near 103.
    const int value = static_cast<int>(18.0 * NormalRandom(random_) + 185.0);
    field = std::to_string(std::clamp(value, 0, kRandomVolumeTop));
  }
}

// Uses fixed values, not the song's stored defaults, so it does not undo edits made in the dialog.
void DefaultPanVolumeModel::Reset() {
  pan_.fill(std::to_string(kResetPan));
  volume_.fill(std::to_string(kResetVolume));
}

PanVolumeNotice DefaultPanVolumeModel::Load(PviChooser& chooser) {
  const std::optional<std::string> path = chooser.ChoosePviToOpen(msg::kLoadPviTitle, offered_);
  if (!path) return {};
  // The fields are replaced only after the whole read has succeeded, so a failure leaves what the
  // user typed.
  const PviReadResult read = ReadPviFile(*path, song_file_);
  if (read.status != PviStatus::kOk)
    return {
        .text = msg::kCouldNotAccess, .caption = caption::kError, .file = *path, .why = read.why};
  Show(read.values);
  return {};
}

PanVolumeNotice DefaultPanVolumeModel::Save(PviChooser& chooser) {
  const std::optional<std::string> path = chooser.ChoosePviToSave(msg::kSavePviTitle, offered_);
  if (!path) return {};
  std::error_code error;
  // Only a missing file is asked about here, because the save dialog itself confirms replacing
  // one. With the error code, a path that cannot be examined counts as missing instead of
  // throwing.
  if (!std::filesystem::exists(*path, error) && !chooser.ConfirmCreate(*path)) return {};
  std::string why;
  if (WritePviFile(*path, Numbers(), song_file_, &why) != PviStatus::kOk)
    return FileNotice(*path, why);
  return {};
}

PanVolumeNotice DefaultPanVolumeModel::Ok() {
  // One conversion serves both the test and the store, so what was tested is what the song gets.
  // Storing must wait until the loop has ended, or a bad later track would leave the song half
  // changed.
  const PviValues values = Numbers();
  for (size_t t = 0; t < kTrackCount; ++t) {
    if (values.pan[t] < 0 || values.pan[t] > kMaxPan)
      return Notice(msg::kPanRange, caption::kPanError);
    if (values.volume[t] < 0 || values.volume[t] > kMaxVolume)
      return Notice(msg::kVolumeRange, caption::kVolumeError);
  }
  StoreDefaults(song_, values);
  PanVolumeNotice stored;
  stored.stored = true;
  return stored;
}

}  // namespace zym

// The Default Pan/Volume dialog (DLGDEFAULT) as a Qt-free model: the sixteen pan and volume
// fields as the user types them, the fill buttons, Load and Save of a ".pvi" file through a
// chooser the editor gives it, and OK, which validates every field and only then stores them
// as the song's defaults. The fill buttons and Load change only the fields. UI thread only,
// and only while the song is stopped.
#pragma once

#include "core/message_ids.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/dialog_fields.h"
#include "core/pvi_file.h"
#include "core/random_source.h"
#include "core/song_data.h"
#include "dialog_models/dialog_model.h"

namespace zym {

// Control ids of DLGDEFAULT.
namespace pan_volume_ids {
inline constexpr int kFirstMelodyPan = 1004;     // .. 1011, tracks "1" .. "8"
inline constexpr int kFirstMelodyVolume = 1012;  // .. 1019
inline constexpr int kFirstDrumPan = 1020;       // .. 1027, tracks "Q" .. "I"
inline constexpr int kFirstDrumVolume = 1028;    // .. 1035
inline constexpr int kLoad = 1078;
inline constexpr int kSave = 1079;
inline constexpr int kCopyFirst = 1080;
inline constexpr int kPreset = 1107;
inline constexpr int kVolume95 = 1108;
inline constexpr int kRandomPan = 1109;
inline constexpr int kRandomVolume = 1111;
inline constexpr int kReset = 1112;
}  // namespace pan_volume_ids

int PanFieldId(int track);
int VolumeFieldId(int track);

// The dialog's fixed texts.
inline constexpr std::string_view kPanVolumeTitle = "Default Pan/Volume";
inline constexpr std::string_view kPanVolumeResource = "DLGDEFAULT";
inline constexpr std::string_view kPanHead = "Pan\n(0-6-12)";
inline constexpr std::string_view kVolumeHead = "Volume\n(0-254)";
inline constexpr std::string_view kFileGroup = "File Operations (*.pvi)";
inline constexpr std::string_view kFunctionGroup = "Functions";
struct PanVolumeButton {
  int id;
  std::string_view text;
};
inline constexpr std::array<PanVolumeButton, 2> kPanVolumeFileButtons{{
    {pan_volume_ids::kLoad, "Load Default Data"},
    {pan_volume_ids::kSave, "Save Default Data"},
}};
inline constexpr std::array<PanVolumeButton, 6> kPanVolumeFunctionButtons{{
    {pan_volume_ids::kCopyFirst, "Copy Track 1 Values to All"},
    {pan_volume_ids::kPreset, "Preset 1"},
    {pan_volume_ids::kVolume95, "Vol 95%"},
    {pan_volume_ids::kRandomPan, "Random Pan"},
    {pan_volume_ids::kRandomVolume, "Random Vol"},
    {pan_volume_ids::kReset, "Reset"},
}};

// The file dialogs of Load and Save: both offer `offered`, list message 108's filters, add
// "pvi" to a name without an extension and hide the read-only box; the save dialog confirms
// replacing a file. Nothing when the user cancels.
class PviChooser {
 public:
  virtual ~PviChooser() = default;
  virtual std::optional<std::string> ChoosePviToOpen(int title, const std::string& offered) = 0;
  virtual std::optional<std::string> ChoosePviToSave(int title, const std::string& offered) = 0;
  // Save's question before it makes `path`, which does not exist yet: true to make it.
  virtual bool ConfirmCreate(const std::string& path) = 0;
};

// A message box to show with an OK button, none when text is 0; `stored`: OK passed and the
// fields became the song's defaults (the dialog closes). For a file that could not be read or
// written, `file` names it and `why` says why.
struct PanVolumeNotice {
  int text = 0;
  int caption = 0;
  bool stored = false;
  std::string file;
  std::string why;
};

// A normal random number (mean 0, deviation 1) by Box-Muller from the integer source:
// u1 = r / 32767 drawn again until not 0, u2 from the next draw, sqrt(-2 ln u1) sin(2 pi u2).
double NormalRandom(RandomSource& random);

// The "Preset 1" table.
PviValues PresetPanVolume();

class DefaultPanVolumeModel {
 public:
  // The fields show the song's defaults. `current_file_name` gives the name both file buttons
  // offer; when `untitled` is false it is the song's file, which Load and Save never touch.
  DefaultPanVolumeModel(SongData& song, const std::string& current_file_name, bool untitled,
                        RandomSource& random = ProcessRandom());

  // The text of field `id`; empty for an id that is not one of the 32 fields.
  const std::string& Field(int id) const;
  const std::string& PanText(int track) const { return pan_[static_cast<size_t>(track)]; }
  const std::string& VolumeText(int track) const { return volume_[static_cast<size_t>(track)]; }
  // Ignored for an id that is not a field.
  void SetField(int id, std::string_view text);

  // The fields converted to numbers, as Save writes them.
  PviValues Numbers() const;
  // The name both file buttons offer.
  const std::string& OfferedFileName() const { return offered_; }

  // Buttons 1080 .. 1112; false for an id that is no fill button.
  bool PressFill(int id);
  void CopyFirstToAll();
  void Preset();
  void Volume95();
  void RandomPan();
  void RandomVolume();
  void Reset();

  // Load Default Data: the chosen file's first 32 values into the fields, untested (OK tests
  // them); a file that cannot be read, or that does not start with 32 numbers, leaves every
  // field and gives message 46.
  PanVolumeNotice Load(PviChooser& chooser);
  // Save Default Data: the fields as numbers, as they stand, to the chosen file, after asking
  // before making a new one; a failed write leaves any old file as it was and gives message
  // 46, so that the user knows the values were not saved.
  PanVolumeNotice Save(PviChooser& chooser);
  // OK: the tracks in order, pan then volume; the first field out of range gives its message
  // and nothing is stored. When all pass, the song's defaults take the fields.
  PanVolumeNotice Ok();

 private:
  void Show(const PviValues& values);

  SongData& song_;
  RandomSource& random_;
  std::string offered_;
  std::string song_file_;  // empty for an untitled song
  std::array<std::string, kTrackCount> pan_;
  std::array<std::string, kTrackCount> volume_;
};

// The dialog as the presenter shows it: its model, the file dialogs of its Load and Save
// buttons, and the message boxes it asks for.
class DefaultPanVolumeRun final : public DialogModel {
 public:
  static constexpr std::string_view kName = kPanVolumeResource;  // "DLGDEFAULT"
  DefaultPanVolumeRun(DefaultPanVolumeModel& dialog, PviChooser& files,
                      std::function<void(const PanVolumeNotice&)> notice)
      : model(dialog), chooser(files), notice_(std::move(notice)) {}
  std::string_view Name() const override { return kName; }
  // A message box with an OK button; nothing for a notice without text.
  void ShowNotice(const PanVolumeNotice& notice) const {
    if (notice.text != 0) notice_(notice);
  }

  DefaultPanVolumeModel& model;
  PviChooser& chooser;

 private:
  std::function<void(const PanVolumeNotice&)> notice_;
};

}  // namespace zym

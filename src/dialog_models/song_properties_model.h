// The Song Properties dialog ("DLGSETTING") as a Qt-free model: the wait with its conversions
// to and from beats per minute, the loop range in measures or steps, the display grid and the
// melody tracks' frequency and pipi. It opens pre-filled from the song, keeps the texts the
// user types, and on OK validates them, takes one undo snapshot and writes the header back
// with SetSongInfo. UI thread only, and only while the song is stopped.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/dialog_fields.h"
#include "core/song_data.h"
#include "dialog_models/dialog_model.h"

namespace zym {

// Control ids.
namespace song_properties_ids {
inline constexpr int kWait = 1005;
inline constexpr int kWaitFromBpm = 1212;  // "<"
inline constexpr int kBpmFromWait = 1213;  // ">"
inline constexpr int kBpm = 1211;
inline constexpr int kPrecise = 1214;
inline constexpr int kLoopStart = 1004;
inline constexpr int kLoopEnd = 1006;
inline constexpr int kGridList = 1001;
inline constexpr int kCustomBeats = 1076;
inline constexpr int kCustomSteps = 1077;
// The frequency field and the Pi box of melody tracks 0 to 7.
inline constexpr std::array<int, kMelodyTracks> kFreqFields{1014, 1015, 1007, 1009,
                                                            1010, 1011, 1012, 1013};
inline constexpr std::array<int, kMelodyTracks> kPipiBoxes{1040, 1041, 1042, 1043,
                                                           1044, 1045, 1046, 1047};
}  // namespace song_properties_ids

inline constexpr std::string_view kSongPropertiesName = "DLGSETTING";
inline constexpr std::string_view kSongPropertiesTitle = "Song Properties";

// The rows of list 1001. Row 0 is the custom grid (beats and steps 0: read from the fields);
// the rows' names are the items of message 107.
struct GridPreset {
  int beats_per_measure;
  int steps_per_beat;
};
inline constexpr int kGridCustomRow = 0;
inline constexpr std::array<GridPreset, 11> kGridPresets{{
    {0, 0},
    {4, 4},
    {4, 3},
    {3, 4},
    {3, 3},
    {4, 6},
    {3, 6},
    {4, 2},
    {4, 8},
    {4, 12},
    {5, 4},
}};
inline constexpr int kGridMessage = 107;
// The row names, "Custom Setting", "4 Beat:4 Step", ...
std::vector<std::string_view> GridPresetNames();

// How many characters of a field are read.
inline constexpr size_t kFieldChars = 6;         // Wait, Start, End, the frequencies
inline constexpr size_t kGridFieldChars = 2;     // the custom grid's Beat and Step
inline constexpr size_t kConversionChars = 127;  // what "<" and ">" read

// A message box to show: message `text` with caption message `caption`, OK alone.
struct PropertiesNotice {
  int text = 0;
  int caption = 0;
  bool operator==(const PropertiesNotice&) const = default;
};

// What OK asks of the editor when the input is accepted.
class SongPropertiesHost {
 public:
  virtual ~SongPropertiesHost() = default;
  // The undo snapshot, before the song changes (also marks the song modified).
  virtual void TakeSnapshot() = 0;
  // The header changed and the voices were rebuilt: redraw the score.
  virtual void SongChanged() = 0;
};

// The result of OK: the notices to show in order, and whether the song was changed and the
// dialog closes. A refusal keeps the dialog open with the user's input.
struct SongPropertiesOk {
  bool close = false;
  std::vector<PropertiesNotice> notices;
};

// The wait (1 and up) whose BPM, 60000 / (wait x steps per beat), lies nearest to `bpm`; 0
// for a BPM or grid that is not above 0.
int64_t NearestWait(int64_t bpm, int64_t steps_per_beat);

class SongPropertiesModel {
 public:
  // Pre-fills every field from the song. `precise` is the process-wide Precise flag: it
  // outlives the model and keeps its value from one opening to the next.
  SongPropertiesModel(SongData& song, bool& precise);

  // The text of field `id`; empty for an id that is not a field of this dialog.
  const std::string& Field(int id) const;
  bool HasField(int id) const { return fields_.contains(id); }
  // Ignored for an id that is not a field of this dialog.
  void SetField(int id, std::string_view text);

  // List 1001: the selected row, -1 for none. Rows outside the list select none.
  int GridRow() const { return grid_row_; }
  void SelectGridRow(int row);
  // The custom Beat and Step fields are enabled with row 0 (or no row) selected.
  bool CustomGridEnabled() const { return grid_row_ <= kGridCustomRow; }

  // Box 1214. A real change stores the flag and shows the song's loop in the new unit; the
  // typed Start and End are then replaced.
  bool Precise() const { return precise_; }
  void SetPrecise(bool precise);

  // A Pi box of melody track 0 to 7; other tracks are ignored.
  bool Pipi(int track) const;
  void SetPipi(int track, bool ticked);

  // "<" and ">". A source that is not above 0 does nothing; a grid that cannot be read changes
  // no field and returns its message (text 0 otherwise).
  PropertiesNotice WaitFromBpm();
  PropertiesNotice BpmFromWait();

  // The OK button: a BPM typed while the Wait was left as shown sets the wait nearest to it
  // (NearestWait). Then validates in the dialog's order; a refusal returns its message and changes
  // nothing. Otherwise takes one snapshot, writes wait, grid, loop, frequencies and pipi
  // (SET_WAIT | SET_GRID | SET_LOOP | SET_FREQ | SET_PIPI), rebuilds the eight melody voices
  // through the song's listener, has the score redrawn and says to close; frequencies outside
  // 100 .. 1900 are stored as typed, each with a notice.
  SongPropertiesOk Ok(SongPropertiesHost& host);

  // The mask OK passes to SetSongInfo.
  static constexpr unsigned kMask = SET_WAIT | SET_GRID | SET_LOOP | SET_FREQ | SET_PIPI;

 private:
  struct Grid {
    int beats = 0;
    int steps = 0;
  };
  // The grid of the selected row or the custom fields; a notice when they are out of range.
  PropertiesNotice ReadGrid(Grid& grid) const;
  void ShowLoop();
  int32_t LoopValue(int id, int32_t stored, int64_t unit) const;

  SongData& song_;
  bool& precise_;
  std::map<int, std::string> fields_;
  int grid_row_ = kGridCustomRow;
  std::array<bool, kMelodyTracks> pipi_{};
  // The Start and End texts as last shown from the song, and the unit they were shown in: a
  // field left as shown keeps the song's exact step.
  std::string shown_wait_;  // the Wait and BPM texts as opened
  std::string shown_bpm_;
  std::string shown_start_;
  std::string shown_end_;
  int64_t shown_unit_ = 1;
};

// The dialog as the presenter shows it: the model of its fields, what OK does and how a
// refused conversion is reported.
class SongPropertiesRun final : public DialogModel {
 public:
  SongPropertiesRun(SongPropertiesModel& dialog, std::function<bool()> ok,
                    std::function<void(const PropertiesNotice&)> notice)
      : model(dialog), ok_(std::move(ok)), notice_(std::move(notice)) {}
  std::string_view Name() const override { return kSongPropertiesName; }
  // The OK button: validate, apply, show the notices; true when the dialog closes.
  bool PressOk() { return ok_(); }
  // The message of a conversion ("<", ">") whose grid could not be read.
  void ShowNotice(const PropertiesNotice& notice) { notice_(notice); }

  SongPropertiesModel& model;

 private:
  std::function<bool()> ok_;
  std::function<void(const PropertiesNotice&)> notice_;
};

}  // namespace zym

// The seven range edit dialogs as Qt-free models: Copy, Bulk Copy, Edit Pan, Edit Volume,
// Transpose, Delete and Swap Tracks. Each opens pre-filled from the range selection or the
// current track, keeps the texts the user types, and on OK validates them, takes one undo
// snapshot, runs its range operation and names the message box to show. OK may be pressed
// again; only Cancel closes a dialog. UI thread only, and only while the song is stopped.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>

#include "core/selection.h"
#include "core/song_data.h"
#include "dialog_models/dialog_model.h"

namespace zym {

// What ParseTrackLetter gives for text that names no track; every dialog refuses it.
inline constexpr int kInvalidTrack = 99;

// A typed track name: leading blanks are skipped and the first other character alone counts.
// "1" to "8" give 0 to 7, Q W E R T Y U I (either case) give 8 to 15, anything else
// kInvalidTrack.
int ParseTrackLetter(std::string_view text);

// A typed number, read as the dialogs' integer reader does: only the first three characters
// count; leading blanks are skipped, one sign may follow, then the decimal digits up to the
// first other character. So "-5" reads -5, "1a" reads 1, "1234" reads 123, and text that
// does not begin with digits ("a1", "-", "") reads 0.
int ReadDialogNumber(std::string_view text);

enum class RangeDialogKind { kCopy, kBulkCopy, kPan, kVolume, kTranspose, kDelete, kSwap };

// "DLGCOPY", "DLGCOPY2", "DLGPAN", "DLGVOLUME", "DLGTRANS", "DLGDELETE", "DLGSWAP".
std::string_view ResourceName(RangeDialogKind kind);
// "Copy", "Bulk Copy", "Edit Pan", "Edit Volume", "Transpose", "Delete", "Swap Tracks".
std::string_view WindowTitle(RangeDialogKind kind);

// Control ids. The dialogs reuse numbers: 1004 is Value in the pan, volume and transpose
// dialogs but the track in Delete; several field ids are Bulk Copy's track boxes.
namespace range_ids {
inline constexpr int kFromTrack = 1026;  // Copy; the left track in Swap
inline constexpr int kFromMeasure = 1027;
inline constexpr int kFromBeat = 1028;
inline constexpr int kToMeasure = 1020;  // the end of the source range ("to")
inline constexpr int kToBeat = 1021;
inline constexpr int kDestTrack = 1005;  // Copy's To Track; the right track in Swap
inline constexpr int kDestMeasure = 1022;
inline constexpr int kDestBeat = 1023;
inline constexpr int kTimes = 1025;
inline constexpr int kTrack = 1032;        // pan, volume, transpose
inline constexpr int kRangeFrom = 1033;    // pan, volume, transpose (measures)
inline constexpr int kRangeTo = 1022;      // pan, volume, transpose (measures)
inline constexpr int kValue = 1004;        // pan, volume, transpose
inline constexpr int kUp = 1029;           // radio buttons of the direction
inline constexpr int kDown = 1030;         //
inline constexpr int kDeleteTrack = 1004;  // Delete
inline constexpr int kDeleteFrom = 1018;   // Delete (measures)
inline constexpr int kDeleteTo = 1019;     // Delete (measures)
inline constexpr int kSwapLeft = 1026;
inline constexpr int kSwapRight = 1005;
inline constexpr int kAll = 1044;      // Bulk Copy: tick every box
inline constexpr int kCurrent = 1045;  // Bulk Copy: tick the current track's box alone
// Bulk Copy's check box of each track 0 to 15.
inline constexpr std::array<int, kTrackCount> kTrackBoxes{
    1034, 1010, 1011, 1012, 1013, 1014, 1015, 1016, 1017, 1018, 1019, 1024, 1026, 1029, 1030, 1031};
}  // namespace range_ids

// One control of a dialog as its window shows it. Labels carry their keyboard mnemonic after
// "&"; a field's label is its buddy. Controls of one `row` stand side by side.
enum class RangeControlType { kField, kRadio, kCheckBox, kButton };
struct RangeControl {
  int id;
  RangeControlType type;
  std::string_view label;
  int row;
};
// The controls of a dialog, in tab order (OK and Cancel not included).
std::span<const RangeControl> RangeDialogControls(RangeDialogKind kind);

// The message box to show after OK: message `text` with title `caption`, or none when text
// is 0 (Delete's invalid track). `applied`: validation passed and the song was changed (one
// snapshot taken).
struct DialogNotice {
  int text = 0;
  int caption = 0;
  bool applied = false;
};

// What an OK that passes validation asks of the editor.
class RangeDialogHost {
 public:
  virtual ~RangeDialogHost() = default;
  // The undo snapshot, before the song changes (also marks the song modified).
  virtual void TakeSnapshot() = 0;
  // The song changed: redraw the score.
  virtual void SongChanged() = 0;
  // Rebuild `track`'s voice from its instrument and pipi by the rule of its group, after a
  // swap. A drum track may then hold a waveform number (up to 99) that names no drum.
  virtual void RebuildTrackVoice(int track) = 0;
};

enum class RangeDirection { kUp, kDown };

class RangeDialogModel {
 public:
  // Pre-fills the fields from the selection, the current track and the player bar's measure
  // text, as the dialog opens. The selection is read only here.
  RangeDialogModel(RangeDialogKind kind, SongData& song, const Selection& sel,
                   std::string_view player_measure);

  RangeDialogKind Kind() const { return kind_; }

  // The text of field `id`; empty for an id that is not a field of this dialog.
  const std::string& Field(int id) const;
  bool HasField(int id) const { return fields_.contains(id); }
  // Ignored for an id that is not a field of this dialog.
  void SetField(int id, std::string_view text);

  // Bulk Copy's track boxes.
  bool Ticked(int track) const;
  void SetTicked(int track, bool ticked);
  void TickAll();      // button "All"
  void TickCurrent();  // button "Current": the current track's box alone

  // Edit Pan, Edit Volume and Transpose.
  RangeDirection Direction() const { return direction_; }
  void SetDirection(RangeDirection direction) { direction_ = direction; }

  // The OK button: validates the fields in the dialog's order; on the first failure returns
  // its message and changes nothing. Otherwise takes one snapshot through the host, runs the
  // operation, has the score redrawn and returns the success message.
  DialogNotice Ok(RangeDialogHost& host);

 private:
  DialogNotice OkCopy(RangeDialogHost& host);
  DialogNotice OkRangeValue(RangeDialogHost& host);
  DialogNotice OkDelete(RangeDialogHost& host);
  DialogNotice OkSwap(RangeDialogHost& host);
  int Number(int id) const { return ReadDialogNumber(Field(id)); }

  RangeDialogKind kind_;
  SongData& song_;
  std::map<int, std::string> fields_;
  std::array<bool, kTrackCount> ticked_{};
  RangeDirection direction_ = RangeDirection::kUp;
};

// A range dialog as the presenter shows it: the model of its fields and what OK does.
class RangeDialogRun final : public DialogModel {
 public:
  RangeDialogRun(RangeDialogModel& dialog, std::function<void()> ok)
      : model(dialog), ok_(std::move(ok)) {}
  std::string_view Name() const override { return ResourceName(model.Kind()); }
  // The OK button: validate, apply, show the result; the dialog stays open.
  void PressOk() { ok_(); }

  RangeDialogModel& model;

 private:
  std::function<void()> ok_;
};

}  // namespace zym

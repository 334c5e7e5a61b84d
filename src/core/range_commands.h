// The Operations and Note Volume menus: ApplyToSelection, which turns the selection into
// tracks and a range, and the table from each menu and accelerator command number to its
// call, so the editor window keeps no copy of its own. UI thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "core/selection.h"
#include "core/song_data.h"

namespace zym {

// What ApplyToSelection does to each track (kind).
inline constexpr int kKindTranspose = 0;
inline constexpr int kKindVolume = 1;
inline constexpr int kKindPan = 2;
inline constexpr int kKindScale = 10;
inline constexpr int kKindCurveBase = 64;      // + curve 1 to 13: ChangeVolume with that mode
inline constexpr int kKindAddEventsBase = 84;  // + type: AddVolumeEvents with that type

// Which tracks, when the selection does not decide (target); 0 to 15 name one track.
inline constexpr int kTargetMelody = -1;
inline constexpr int kTargetDrums = -2;
inline constexpr int kTargetAll = -3;
inline constexpr int kTargetCurrent = -4;

enum class PlayStatus { kStopped, kPlaying };

// Applies the kind of change to the selected range, or to the default range (0 to
// steps-per-measure x loop_end - 1) of the target's tracks, then redraws through the
// selection's listener. Does nothing while the song plays or when amount is 0. The caller
// takes the undo snapshot first.
void ApplyToSelection(SongData& song, const Selection& sel, PlayStatus status, int amount,
                      int target, int kind);

// One row of the table: a menu command, its accelerator's command (0 when it has none), the
// menu text and the ApplyToSelection arguments.
struct RangeCommand {
  int command;
  int accelerator;
  std::string_view text;
  int kind;
  int amount;
  int target;
};

std::span<const RangeCommand> RangeCommands();
// The row whose menu or accelerator number is `command`, or nullptr.
const RangeCommand* FindRangeCommand(int command);
// Runs a row's call.
void RunRangeCommand(SongData& song, const Selection& sel, PlayStatus status,
                     const RangeCommand& row);

// "&Change Resolution": 40091, 40092 stretch by 2, 3; 40093, 40094 shorten by 2, 3. These work
// on the whole song, whatever is selected.
enum class ResolutionChange { kStretch, kShorten };
struct ResolutionCommand {
  int command;
  std::string_view text;
  ResolutionChange change;
  int factor;
};
std::span<const ResolutionCommand> ResolutionCommands();
const ResolutionCommand* FindResolutionCommand(int command);
// StretchResolution or ShortenResolution of the row; their result.
int RunResolutionCommand(SongData& song, const ResolutionCommand& row);

}  // namespace zym

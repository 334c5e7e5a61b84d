// The Operations and Note Volume menus: ApplyToSelection, which turns the selection into
// tracks and a range, and the table from each menu item's command number to its call, so
// the editor window keeps no copy of its own. UI thread only.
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

// The menu items' command numbers of the rows below, named once here for the menu table and
// the tests. The Note Volume items are numbered from their menu's first curve.
namespace range_cmd {
inline constexpr int kCurrentPanRight = 40049;
inline constexpr int kCurrentPanLeft = 40050;
inline constexpr int kCurrentPanInvert = 40250;
inline constexpr int kCurrentVolumeUp = 40051;
inline constexpr int kCurrentVolumeDown = 40057;
inline constexpr int kCurrentVolumeUpEighth = 40182;
inline constexpr int kCurrentVolumeDownEighth = 40181;
inline constexpr int kCurrentTransposeUp = 40053;
inline constexpr int kCurrentTransposeDown = 40054;
inline constexpr int kCurrentOctaveUp = 40055;
inline constexpr int kCurrentOctaveDown = 40056;
inline constexpr int kMelodyPanRight = 40059;
inline constexpr int kMelodyPanLeft = 40058;
inline constexpr int kMelodyVolumeUp = 40060;
inline constexpr int kMelodyVolumeDown = 40061;
inline constexpr int kMelodyTransposeUp = 40062;
inline constexpr int kMelodyTransposeDown = 40063;
inline constexpr int kDrumsVolumeUp = 40064;
inline constexpr int kDrumsVolumeDown = 40065;
inline constexpr int kStretchTwice = 40091;
inline constexpr int kStretchThrice = 40092;
inline constexpr int kShortenHalf = 40093;
inline constexpr int kShortenThird = 40094;
inline constexpr int kFirstCurve = 40191;           // Note Volume (1), curves 1 to 13
inline constexpr int kFirstAddEventsCurve = 40211;  // Note Volume (2), curves 1 to 13
inline constexpr int kClearVolumeEvents = 40230;
}  // namespace range_cmd

// One row of the table: a menu item's command and the ApplyToSelection arguments. The menu
// table holds the item's text and key; a key's number reaches the row through its item's.
struct RangeCommand {
  int command;
  int kind;
  int amount;
  int target;
};

std::span<const RangeCommand> RangeCommands();
// The row of the menu item `command`, or nullptr.
const RangeCommand* FindRangeCommand(int command);
// Runs a row's call.
void RunRangeCommand(SongData& song, const Selection& sel, PlayStatus status,
                     const RangeCommand& row);

// "&Change Resolution": 40091, 40092 stretch by 2, 3; 40093, 40094 shorten by 2, 3. These work
// on the whole song, whatever is selected.
enum class ResolutionChange { kStretch, kShorten };
struct ResolutionCommand {
  int command;
  ResolutionChange change;
  int factor;
};
std::span<const ResolutionCommand> ResolutionCommands();
const ResolutionCommand* FindResolutionCommand(int command);
// StretchResolution or ShortenResolution of the row; their result.
int RunResolutionCommand(SongData& song, const ResolutionCommand& row);

}  // namespace zym

/*
 * Finds the table row for a menu or accelerator number and carries it out on a range of steps over
 * one or more tracks. A range command goes from FindRangeCommand through RunRangeCommand to
 * ApplyToSelection, which works out steps and tracks, and then to ApplyKind once per track, which
 * picks the operation on the events. Resolution commands have their own table and go straight to
 * stretching or shortening the song. The tables are constant; what changes is the song passed in.
 */
#include "core/range_commands.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "core/range_ops.h"
#include "core/volume_curves.h"

namespace zym {

namespace {

// The sign of an amount is its direction. ApplyToSelection splits it into a magnitude and a raise
// or lower mode.
constexpr int kUp = 1, kDown = -1;
constexpr int kVolumeStep = 5, kOctave = 12;

// An accelerator of 0 means the row has none. Curve rows carry an amount of 1 because
// ApplyToSelection does nothing for 0. The two 12.5% rows both have positive amounts, 144 and 112,
// as ApplyKind replaces their raise mode with kScale.
constexpr auto kRangeCommands = std::to_array<RangeCommand>({
    {40049, 40096, "  Pan &Right\tShift+Ctrl+R", kKindPan, kUp, kTargetCurrent},
    {40050, 40095, "  Pan &Left\tShift+Ctrl+L", kKindPan, kDown, kTargetCurrent},
    {40250, 40267, "  Pan &Invert\tCtrl+Alt+R", kKindPan, kPanInvert, kTargetCurrent},
    {40051, 40066, "  Volume &Up\tF11", kKindVolume, kVolumeStep, kTargetCurrent},
    {40057, 40067, "  Volume &Down\tF12", kKindVolume, -kVolumeStep, kTargetCurrent},
    {40182, 40183, "  Volume &Up (12.5%)\tShift+Ctrl+F11", kKindScale, 144, kTargetCurrent},
    {40181, 40184, "  Volume &Down (12.5%)\tShift+Ctrl+F12", kKindScale, 112, kTargetCurrent},
    {40053, 40097, "  Transpose &Up\tShift+Ctrl+U", kKindTranspose, kUp, kTargetCurrent},
    {40054, 40098, "  Transpose &Down\tShift+Ctrl+D", kKindTranspose, kDown, kTargetCurrent},
    {40055, 40186, "  Transpose &Up (Octave)\tCtrl+Alt+U", kKindTranspose, kOctave, kTargetCurrent},
    {40056, 40185, "  Transpose &Down (Octave)\tCtrl+Alt+D", kKindTranspose, -kOctave,
     kTargetCurrent},
    {40059, 0, "  Pan &Right", kKindPan, kUp, kTargetMelody},
    {40058, 0, "  Pan &Left", kKindPan, kDown, kTargetMelody},
    {40060, 40068, "  Volume &Up\tShift+F11", kKindVolume, kVolumeStep, kTargetMelody},
    {40061, 40069, "  Volume &Down\tShift+F12", kKindVolume, -kVolumeStep, kTargetMelody},
    {40062, 40141, "  Transpose &Up\tShift+Ctrl+H", kKindTranspose, kUp, kTargetMelody},
    {40063, 40142, "  Transpose &Down\tShift+Ctrl+N", kKindTranspose, kDown, kTargetMelody},
    {40064, 40070, "  Volume &Up\tCtrl+F11", kKindVolume, kVolumeStep, kTargetDrums},
    {40065, 40071, "  Volume &Down\tCtrl+F12", kKindVolume, -kVolumeStep, kTargetDrums},

    // Note Volume (1): one curve over the range of existing events.
    {40191, 0, "  (&1) Fade Out (very slow)", kKindCurveBase + 1, 1, kTargetCurrent},
    {40192, 0, "  (&2) Fade Out (slow)", kKindCurveBase + 2, 1, kTargetCurrent},
    {40193, 0, "  (&3) Fade Out (linear)", kKindCurveBase + 3, 1, kTargetCurrent},
    {40194, 0, "  (&4) Fade Out (fast)", kKindCurveBase + 4, 1, kTargetCurrent},
    {40195, 0, "  (&5) Fade Out (very fast)", kKindCurveBase + 5, 1, kTargetCurrent},
    {40196, 0, "  (&6) Default Value", kKindCurveBase + 6, 1, kTargetCurrent},
    {40197, 0, "  (&7) Fade Out (s-curve)", kKindCurveBase + 7, 1, kTargetCurrent},
    {40198, 0, "  (&8) Fade Out (small, at end)", kKindCurveBase + 8, 1, kTargetCurrent},
    {40199, 0, "  (&9) Tremolo Decay", kKindCurveBase + 9, 1, kTargetCurrent},
    {40200, 0, "  (&1) Random", kKindCurveBase + 10, 1, kTargetCurrent},
    {40201, 0, "  (&2) Fade From Start to End", kKindCurveBase + 11, 1, kTargetCurrent},
    {40202, 0, "  (&3) Fade In (slow)", kKindCurveBase + 12, 1, kTargetCurrent},
    {40203, 0, "  (&4) Fade In (linear)", kKindCurveBase + 13, 1, kTargetCurrent},

    // Note Volume (2): every note filled with volume events, then shaped on its own.
    {40211, 40241, "  (&1) Fade Out (very slow)\tCtrl+1", kKindAddEventsBase + 1, 1,
     kTargetCurrent},
    {40212, 40242, "  (&2) Fade Out (slow)\tCtrl+2", kKindAddEventsBase + 2, 1, kTargetCurrent},
    {40213, 40243, "  (&3) Fade Out (linear)\tCtrl+3", kKindAddEventsBase + 3, 1, kTargetCurrent},
    {40214, 40244, "  (&4) Fade Out (fast)\tCtrl+4", kKindAddEventsBase + 4, 1, kTargetCurrent},
    {40215, 40245, "  (&5) Fade Out (very fast)\tCtrl+5", kKindAddEventsBase + 5, 1,
     kTargetCurrent},
    {40216, 40246, "  (&6) Default Value\tCtrl+6", kKindAddEventsBase + 6, 1, kTargetCurrent},
    {40217, 40247, "  (&7) Fade Out (s-curve)\tCtrl+7", kKindAddEventsBase + 7, 1, kTargetCurrent},
    {40218, 40248, "  (&8) Fade Out (small, at end)\tCtrl+8", kKindAddEventsBase + 8, 1,
     kTargetCurrent},
    {40219, 40249, "  (&9) Tremolo Decay\tCtrl+9", kKindAddEventsBase + 9, 1, kTargetCurrent},
    {40220, 40270, "  (&1) Random\tCtrl+Alt+0", kKindAddEventsBase + 10, 1, kTargetCurrent},
    {40221, 40271, "  (&2) Fade From Start to End\tCtrl+Alt+1", kKindAddEventsBase + 11, 1,
     kTargetCurrent},
    {40222, 40272, "  (&3) Fade In (slow)\tCtrl+Alt+2", kKindAddEventsBase + 12, 1, kTargetCurrent},
    {40223, 40273, "  (&4) Fade In (linear)\tCtrl+Alt+3", kKindAddEventsBase + 13, 1,
     kTargetCurrent},
    {40230, 40240, "Clear Volume Events\tCtrl+0", kKindAddEventsBase + kClearVolumeEvents, 1,
     kTargetCurrent},
});

constexpr auto kResolutionCommands = std::to_array<ResolutionCommand>({
    {40091, "  Increase to 2x", ResolutionChange::kStretch, 2},
    {40092, "  Increase to 3x", ResolutionChange::kStretch, 3},
    {40093, "  Reduce to 1/2x", ResolutionChange::kShorten, 2},
    {40094, "  Reduce to 1/3x", ResolutionChange::kShorten, 3},
});

TrackSpan TargetTracks(const SongData& song, int target) {
  // A target of 0 or more is itself a track number; the named targets handled below are negative.
  if (target >= 0) return target < kTrackCount ? TrackSpan{target, target} : TrackSpan{};
  switch (target) {
    case kTargetCurrent:
      return {song.current_track, song.current_track};
    case kTargetDrums:
      return {kMelodyTracks, kTrackCount - 1};
    case kTargetAll:
      return {0, kTrackCount - 1};
    // Melody has no case of its own and lands here, together with any other negative value.
    default:
      return {0, kMelodyTracks - 1};
  }
}

// Takes args by value, so a mode set for one track does not carry over to the next call. A kind
// that matches no branch changes nothing.
void ApplyKind(SongData& song, RangeArgs args, int kind) {
  if (kind == kKindTranspose) {
    Transpose(song, args);
  } else if (kind == kKindVolume) {
    ChangeVolume(song, args);
  } else if (kind == kKindPan) {
    ChangePan(song, args);
  } else if (kind == kKindScale) {
    args.mode = kScale;
    ChangeVolume(song, args);
  } else if (kind >= kKindCurveBase && kind < kKindAddEventsBase) {
    // The curve is passed on as the mode with its base still added, in place of the raise or lower
    // mode set by the caller.
    args.mode = static_cast<uint8_t>(kind);
    ChangeVolume(song, args);
  } else if (kind >= kKindAddEventsBase) {
    // Here the base is taken off: kKindAddEventsBase + 3 passes 3. The amount and mode in args
    // play no part.
    AddVolumeEvents(song, args.track, args.from, args.to, kind - kKindAddEventsBase);
  }
}

}  // namespace

void ApplyToSelection(SongData& song, const Selection& sel, PlayStatus status, int amount,
                      int target, int kind) {
  // Returns before the redraw too, since nothing has changed.
  if (status == PlayStatus::kPlaying || amount == 0) return;
  RangeArgs args;
  args.from = 0;
  // The last step before the loop end, used when no selection sets the range: 16 steps per measure
  // and a loop end of 4 give 16 * 4 - 1 = 63. The product is taken in 64 bits so that large values
  // cannot overflow before the clamp.
  const int64_t default_end = int64_t{song.info.StepsPerMeasure()} * song.info.loop_end - 1;
  args.to = static_cast<int32_t>(std::clamp<int64_t>(default_end, INT32_MIN, INT32_MAX));
  // Held to 255 because the field has 8 bits: -300 becomes 255 with kLower, where a bare cast
  // would leave 44.
  args.amount = static_cast<uint8_t>(std::min(std::abs(amount), 255));
  args.mode = amount < 0 ? kLower : kRaise;

  TrackSpan tracks = TargetTracks(song, target);
  if (sel.Active()) {
    // A selection on a track other than the current one is ignored, and the command then covers
    // the default range. When it does count, its steps apply to every target track, not just the
    // selected one.
    if (sel.all_tracks || sel.track == song.current_track) {
      args.from = sel.first_step;
      args.to = sel.last_step;
    }
    // With this preference, a selection across all tracks overrides the target of the command, so
    // a drum command also works on the current track's group.
    if (sel.all_tracks && sel.prefs.always_current_track) tracks = CurrentTrackGroup(song);
  }
  // Both ends of the span are included; a single track has first equal to last.
  for (int t = tracks.first; t <= tracks.last; ++t) {
    args.track = static_cast<int8_t>(t);
    ApplyKind(song, args, kind);
  }
  // One redraw after the last track. The listener is used whether or not a selection is active, so
  // it must be set in both cases.
  sel.listener->RedrawScore();
}

// The span refers to the constant table and stays valid for the whole run.
std::span<const RangeCommand> RangeCommands() {
  return kRangeCommands;
}

const RangeCommand* FindRangeCommand(int command) {
  // Rows without an accelerator store 0 there, so without this test 0 would find the first of
  // them, "Pan Right" for the melody tracks.
  if (command == 0) return nullptr;
  // Menu and accelerator numbers lead to the same row: 40051 and 40066 both find "Volume Up" for
  // the current track.
  for (const RangeCommand& row : kRangeCommands)
    if (row.command == command || row.accelerator == command) return &row;
  return nullptr;
}

void RunRangeCommand(SongData& song, const Selection& sel, PlayStatus status,
                     const RangeCommand& row) {
  ApplyToSelection(song, sel, status, row.amount, row.target, row.kind);
}

std::span<const ResolutionCommand> ResolutionCommands() {
  return kResolutionCommands;
}

// These rows have a menu number only. None of them is 0, so 0 needs no test of its own and gives
// null.
const ResolutionCommand* FindResolutionCommand(int command) {
  for (const ResolutionCommand& row : kResolutionCommands)
    if (row.command == command) return &row;
  return nullptr;
}

int RunResolutionCommand(SongData& song, const ResolutionCommand& row) {
  // Passes on the result of the chosen operation unchanged.
  return row.change == ResolutionChange::kStretch ? StretchResolution(song, row.factor)
                                                  : ShortenResolution(song, row.factor);
}

}  // namespace zym

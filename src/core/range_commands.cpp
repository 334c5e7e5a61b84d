/*
 * Finds the row for a menu command in one of two constant tables and carries out the edit it
 * describes. A range row passes through RunRangeCommand to ApplyToSelection, which settles the
 * tracks and the step range once and then hands each track to ApplyKind, where the kind picks the
 * operation. A resolution row takes neither selection nor play status and goes straight to the
 * stretch or shorten call. The code keeps no state: song, selection and status come from the
 * caller.
 */
#include "core/range_commands.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "core/range_ops.h"
#include "core/volume_curves.h"

namespace zym {

namespace {

// The sign of a row's amount carries the direction: ApplyToSelection turns it into kRaise or
// kLower and passes on the magnitude alone.
constexpr int kUp = 1, kDown = -1;
constexpr int kVolumeStep = 5, kOctave = 12;

// An amount of 0 would make ApplyToSelection return at once, so the curve and add-events rows
// carry 1 merely to get past that test; their operations never receive it. The scale rows count in
// 128ths: 144 / 128 is one eighth more, 112 / 128 one eighth less.
constexpr auto kRangeCommands = std::to_array<RangeCommand>({
    {range_cmd::kCurrentPanRight, kKindPan, kUp, kTargetCurrent},
    {range_cmd::kCurrentPanLeft, kKindPan, kDown, kTargetCurrent},
    {range_cmd::kCurrentPanInvert, kKindPan, kPanInvert, kTargetCurrent},
    {range_cmd::kCurrentVolumeUp, kKindVolume, kVolumeStep, kTargetCurrent},
    {range_cmd::kCurrentVolumeDown, kKindVolume, -kVolumeStep, kTargetCurrent},
    {range_cmd::kCurrentVolumeUpEighth, kKindScale, 144, kTargetCurrent},
    {range_cmd::kCurrentVolumeDownEighth, kKindScale, 112, kTargetCurrent},
    {range_cmd::kCurrentTransposeUp, kKindTranspose, kUp, kTargetCurrent},
    {range_cmd::kCurrentTransposeDown, kKindTranspose, kDown, kTargetCurrent},
    {range_cmd::kCurrentOctaveUp, kKindTranspose, kOctave, kTargetCurrent},
    {range_cmd::kCurrentOctaveDown, kKindTranspose, -kOctave, kTargetCurrent},
    {range_cmd::kMelodyPanRight, kKindPan, kUp, kTargetMelody},
    {range_cmd::kMelodyPanLeft, kKindPan, kDown, kTargetMelody},
    {range_cmd::kMelodyVolumeUp, kKindVolume, kVolumeStep, kTargetMelody},
    {range_cmd::kMelodyVolumeDown, kKindVolume, -kVolumeStep, kTargetMelody},
    {range_cmd::kMelodyTransposeUp, kKindTranspose, kUp, kTargetMelody},
    {range_cmd::kMelodyTransposeDown, kKindTranspose, kDown, kTargetMelody},
    {range_cmd::kDrumsVolumeUp, kKindVolume, kVolumeStep, kTargetDrums},
    {range_cmd::kDrumsVolumeDown, kKindVolume, -kVolumeStep, kTargetDrums},

    // Note Volume (1): one curve over the range of existing events.
    {range_cmd::kFirstCurve, kKindCurveBase + 1, 1, kTargetCurrent},
    {range_cmd::kFirstCurve + 1, kKindCurveBase + 2, 1, kTargetCurrent},
    {range_cmd::kFirstCurve + 2, kKindCurveBase + 3, 1, kTargetCurrent},
    {range_cmd::kFirstCurve + 3, kKindCurveBase + 4, 1, kTargetCurrent},
    {range_cmd::kFirstCurve + 4, kKindCurveBase + 5, 1, kTargetCurrent},
    {range_cmd::kFirstCurve + 5, kKindCurveBase + 6, 1, kTargetCurrent},
    {range_cmd::kFirstCurve + 6, kKindCurveBase + 7, 1, kTargetCurrent},
    {range_cmd::kFirstCurve + 7, kKindCurveBase + 8, 1, kTargetCurrent},
    {range_cmd::kFirstCurve + 8, kKindCurveBase + 9, 1, kTargetCurrent},
    {range_cmd::kFirstCurve + 9, kKindCurveBase + 10, 1, kTargetCurrent},
    {range_cmd::kFirstCurve + 10, kKindCurveBase + 11, 1, kTargetCurrent},
    {range_cmd::kFirstCurve + 11, kKindCurveBase + 12, 1, kTargetCurrent},
    {range_cmd::kFirstCurve + 12, kKindCurveBase + 13, 1, kTargetCurrent},

    // Note Volume (2): every note filled with volume events, then shaped on its own.
    {range_cmd::kFirstAddEventsCurve, kKindAddEventsBase + 1, 1, kTargetCurrent},
    {range_cmd::kFirstAddEventsCurve + 1, kKindAddEventsBase + 2, 1, kTargetCurrent},
    {range_cmd::kFirstAddEventsCurve + 2, kKindAddEventsBase + 3, 1, kTargetCurrent},
    {range_cmd::kFirstAddEventsCurve + 3, kKindAddEventsBase + 4, 1, kTargetCurrent},
    {range_cmd::kFirstAddEventsCurve + 4, kKindAddEventsBase + 5, 1, kTargetCurrent},
    {range_cmd::kFirstAddEventsCurve + 5, kKindAddEventsBase + 6, 1, kTargetCurrent},
    {range_cmd::kFirstAddEventsCurve + 6, kKindAddEventsBase + 7, 1, kTargetCurrent},
    {range_cmd::kFirstAddEventsCurve + 7, kKindAddEventsBase + 8, 1, kTargetCurrent},
    {range_cmd::kFirstAddEventsCurve + 8, kKindAddEventsBase + 9, 1, kTargetCurrent},
    {range_cmd::kFirstAddEventsCurve + 9, kKindAddEventsBase + 10, 1, kTargetCurrent},
    {range_cmd::kFirstAddEventsCurve + 10, kKindAddEventsBase + 11, 1, kTargetCurrent},
    {range_cmd::kFirstAddEventsCurve + 11, kKindAddEventsBase + 12, 1, kTargetCurrent},
    {range_cmd::kFirstAddEventsCurve + 12, kKindAddEventsBase + 13, 1, kTargetCurrent},
    {range_cmd::kClearVolumeEvents, kKindAddEventsBase + kClearVolumeEvents, 1, kTargetCurrent},
});

// Each factor must be above 1, since ShortenResolution refuses anything lower.
constexpr auto kResolutionCommands = std::to_array<ResolutionCommand>({
    {range_cmd::kStretchTwice, ResolutionChange::kStretch, 2},
    {range_cmd::kStretchThrice, ResolutionChange::kStretch, 3},
    {range_cmd::kShortenHalf, ResolutionChange::kShorten, 2},
    {range_cmd::kShortenThird, ResolutionChange::kShorten, 3},
});

// Values from 0 up name a track directly, with a default TrackSpan for numbers past the last
// track. Negative values are the kTarget constants.
TrackSpan TargetTracks(const SongData& song, int target) {
  if (target >= 0) return target < kTrackCount ? TrackSpan{target, target} : TrackSpan{};
  switch (target) {
    case kTargetCurrent:
      return {song.current_track, song.current_track};
    case kTargetDrums:
      return {kMelodyTracks, kTrackCount - 1};
    case kTargetAll:
      return {0, kTrackCount - 1};
    default:
      // kTargetMelody lands here, and so does a negative target without a case of its own.
      return {0, kMelodyTracks - 1};
  }
}

// `args` is a copy, so the mode set for one track does not reach the caller's loop. A kind that
// matches no branch changes nothing.
void ApplyKind(SongData& song, RangeArgs args, int kind) {
  if (kind == kKindTranspose) {
    Transpose(song, args);
  } else if (kind == kKindVolume) {
    ChangeVolume(song, args);
  } else if (kind == kKindPan) {
    ChangePan(song, args);
  } else if (kind == kKindScale) {
    // Replaces the mode taken from the amount's sign, because the amount is a factor here: 144
    // takes a volume of 80 to 80 x 144 / 128 = 90.
    args.mode = kScale;
    ChangeVolume(song, args);
  } else if (kind >= kKindCurveBase && kind < kKindAddEventsBase) {
    // The kind is itself the curve mode, 65 for curve 1, and being below 84 it fits in 8 bits.
    args.mode = static_cast<uint8_t>(kind);
    ChangeVolume(song, args);
  } else if (kind >= kKindAddEventsBase) {
    // The type is the distance from the base, so kind 85 gives type 1, and the clear row gives
    // kClearVolumeEvents back. Amount and mode are not used.
    AddVolumeEvents(song, args.track, args.from, args.to, kind - kKindAddEventsBase);
  }
}

}  // namespace

// Starts from the default range and the target's tracks, then lets the selection override either
// one separately.
void ApplyToSelection(SongData& song, const Selection& sel, PlayStatus status, int amount,
                      int target, int kind) {
  if (status == PlayStatus::kPlaying || amount == 0) return;
  RangeArgs args;
  args.from = 0;
  // Worked out in 64 bits so that a large loop_end cannot overflow before the clamp. With 48 steps
  // per measure and a loop_end of 4 the last step is 191.
  const int64_t default_end = int64_t{song.info.StepsPerMeasure()} * song.info.loop_end - 1;
  args.to = static_cast<int32_t>(std::clamp<int64_t>(default_end, INT32_MIN, INT32_MAX));
  // An amount of -5 becomes amount 5 with kLower; a magnitude above 255 is held at 255 because the
  // field has 8 bits.
  args.amount = static_cast<uint8_t>(std::min(std::abs(amount), 255));
  args.mode = amount < 0 ? kLower : kRaise;

  TrackSpan tracks = TargetTracks(song, target);
  // A selection on a single track other than the current one is ignored, and the default range
  // stands. One on the current track replaces only the range, so a melody command still changes
  // every melody track, within the selected steps.
  if (sel.Active()) {
    if (sel.all_tracks || sel.track == song.current_track) {
      args.from = sel.first_step;
      args.to = sel.last_step;
    }
    // Only a selection across all tracks can replace the target's tracks, and only with this
    // preference set.
    if (sel.all_tracks && sel.prefs.always_current_track) tracks = CurrentTrackGroup(song);
  }
  for (int t = tracks.first; t <= tracks.last; ++t) {
    args.track = static_cast<int8_t>(t);
    ApplyKind(song, args, kind);
  }
  // One redraw after the last track, even when no event changed. The listener must be set.
  sel.listener->RedrawScore();
}

std::span<const RangeCommand> RangeCommands() {
  return kRangeCommands;
}

// The pointer leads into the constant table, so it stays valid for the whole run and must not be
// freed.
const RangeCommand* FindRangeCommand(int command) {
  if (command == 0) return nullptr;
  for (const RangeCommand& row : kRangeCommands)
    if (row.command == command) return &row;
  return nullptr;
}

void RunRangeCommand(SongData& song, const Selection& sel, PlayStatus status,
                     const RangeCommand& row) {
  ApplyToSelection(song, sel, status, row.amount, row.target, row.kind);
}

std::span<const ResolutionCommand> ResolutionCommands() {
  return kResolutionCommands;
}

const ResolutionCommand* FindResolutionCommand(int command) {
  for (const ResolutionCommand& row : kResolutionCommands)
    if (row.command == command) return &row;
  return nullptr;
}

// Nothing here checks whether the song plays, so the caller must have stopped it first.
int RunResolutionCommand(SongData& song, const ResolutionCommand& row) {
  return row.change == ResolutionChange::kStretch ? StretchResolution(song, row.factor)
                                                  : ShortenResolution(song, row.factor);
}

}  // namespace zym

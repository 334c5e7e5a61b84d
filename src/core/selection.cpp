/*
 * Keeps one inclusive step range, on one track or on all of them, and tells the listener what to
 * redraw or print when it changes. A mouse selection runs from BeginSelection through
 * DragSelection to EndSelectionDrag, with the anchor fields holding the press point between the
 * calls; SelectNoteSpan, SelectMeasures and SelectAll set the range in one go. A negative track is
 * the sole mark of no selection, so the steps mean nothing until Active has been tested. Grid
 * arithmetic runs in 64 bits and is clamped back to 32 when stored.
 */
#include "core/selection.h"

#include <algorithm>
#include <string_view>

#include "core/message_table.h"
#include "core/note_lists.h"

namespace zym {

namespace {

// Message numbers of the texts the selection writes.
constexpr int kMsgTrackMeasures = 74;     // "Track %c from measure %d-%d"
constexpr int kMsgAllMeasures = 75;       // "All tracks from measure %d-%d"
constexpr int kMsgTrackPossessive = 104;  // "Track%c's"
constexpr int kMsgSelectedRange = 105;    // "The selected range"
constexpr int kMsgAllSelected = 106;      // "The selected range of all tracks"
constexpr int kMsgBeginningToEnd = 115;   // " from beginning to end"

// A number without a track, such as kNoTrack (-256), prints as '?' and does not reach TrackName.
char Letter(int track) {
  return track >= 0 && track < kTrackCount ? TrackName(track) : '?';
}

// The minimum of 1 here and in Measure prevents a division by zero when the header holds 0 steps
// per beat.
int64_t Beat(const SongInfo& info) {
  return std::max<int64_t>(info.steps_per_beat, 1);
}
int64_t Measure(const SongInfo& info) {
  return std::max<int64_t>(info.StepsPerMeasure(), 1);
}

// Floor remainder, so that the roundings also behave for a step left of 0.
int64_t Mod(int64_t s, int64_t m) {
  // In C++ -1 % 4 is -1; adding 4 and reducing again gives 3, so step -1 belongs to the beat that
  // starts at -4.
  return ((s % m) + m) % m;
}
int32_t Clamp(int64_t s) {
  return static_cast<int32_t>(std::clamp<int64_t>(s, INT32_MIN, INT32_MAX));
}

// The start and end roundings of the unit in force.
int32_t StartRounding(const Selection& sel, const SongInfo& info, int32_t step) {
  // The grid preference is tested first and wins over the unit: with it on, even a kMeasures
  // selection rounds to beats. EndRounding must test in the same order, or the two ends would
  // round to different units.
  if (sel.prefs.snap_to_beat_grid || sel.unit == SelectionUnit::kBeats)
    return BeatStart(info, step);
  if (sel.unit == SelectionUnit::kMeasures) return MeasureStart(info, step);
  return step;
}
int32_t EndRounding(const Selection& sel, const SongInfo& info, int32_t step) {
  if (sel.prefs.snap_to_beat_grid || sel.unit == SelectionUnit::kBeats) return BeatEnd(info, step);
  if (sel.unit == SelectionUnit::kMeasures) return MeasureEnd(info, step);
  return step;
}

}  // namespace

SelectionListener& NullSelectionListener() {
  static SelectionListener none;
  return none;
}

int32_t BeatStart(const SongInfo& info, int32_t s) {
  return Clamp(s - Mod(s, Beat(info)));
}
int32_t BeatEnd(const SongInfo& info, int32_t s) {
  // Gives the last step of the beat, not the first of the next. With 4 steps per beat, 5 gives 5 +
  // 4 - 1 - 1 = 7, and 7 gives 7 + 4 - 3 - 1 = 7.
  return Clamp(int64_t{s} + Beat(info) - Mod(s, Beat(info)) - 1);
}
int32_t MeasureStart(const SongInfo& info, int32_t s) {
  return Clamp(s - Mod(s, Measure(info)));
}
int32_t MeasureEnd(const SongInfo& info, int32_t s) {
  return Clamp(int64_t{s} + Measure(info) - Mod(s, Measure(info)) - 1);
}

std::string MouseSelectionText(const Selection& sel) {
  if (sel.all_tracks) return std::string(MessageText(kMsgAllSelected));
  return FormatMessage(MessageText(kMsgTrackPossessive), Letter(sel.track), {}) +
         std::string(MessageText(kMsgSelectedRange));
}

void BeginSelection(Selection& sel, const SongData& song, int32_t x, int32_t step,
                    TrackScope scope) {
  sel.anchor_x = x;
  sel.anchor_step = step;
  // Both ends come from the same press, so one whole unit is selected before the mouse moves.
  sel.first_step = StartRounding(sel, song.info, step);
  sel.last_step = EndRounding(sel, song.info, step);
  sel.track = song.current_track;
  sel.all_tracks = scope == TrackScope::kAllTracks;
  sel.listener->RedrawScore();
  sel.listener->ShowModeIndicators();
}

void ExtendSelection(Selection& sel, const SongData& song, int32_t step) {
  // A step right of first_step moves the end even when it lies inside the range: in single steps,
  // 0 to 15 with step 5 becomes 0 to 5. A step at or left of first_step moves the start.
  if (step > sel.first_step)
    sel.last_step = EndRounding(sel, song.info, step);
  else
    sel.first_step = StartRounding(sel, song.info, step);
  sel.listener->RedrawScore();
}

void DragSelection(Selection& sel, const SongData& song, int32_t step) {
  if (!sel.Dragging()) return;
  // Both ends are worked out afresh from the unrounded anchor, so dragging back across it flips
  // the range cleanly. With 4-step beats and anchor 6, step 9 gives 4 to 11 and step 1 gives 0 to
  // 7.
  const int32_t a = sel.anchor_step;
  if (step > a) {
    sel.first_step = StartRounding(sel, song.info, a);
    sel.last_step = EndRounding(sel, song.info, step);
  } else {
    sel.first_step = StartRounding(sel, song.info, step);
    sel.last_step = EndRounding(sel, song.info, a);
  }
  sel.listener->RedrawSelectionRow();
}

void EndSelectionDrag(Selection& sel) {
  if (!sel.Dragging()) return;
  // A selection cleared during the drag stays cleared.
  if (sel.Active()) sel.listener->SetMessageLine(MouseSelectionText(sel));
  // Dragging tests anchor_x, so from here on a late move or a second release does nothing.
  sel.anchor_x = sel.anchor_step = Selection::kNoAnchor;
  sel.listener->RedrawScore();
  sel.listener->ShowModeIndicators();
}

void SelectNoteSpan(Selection& sel, const SongData& song, int32_t step, int key, TrackScope scope) {
  // When no track is found the current one is still tried; the selection is cleared only if that
  // span has a negative track too.
  const int found = FindNoteTrack(song, step, key, song.current_track);
  const NoteSpan span = found >= 0 ? FindNoteSpan(song, step, key, found)
                                   : FindNoteSpan(song, step, key, song.current_track);
  if (span.track < 0) {
    ClearSelection(sel);
    return;
  }
  sel.first_step = span.first_step;
  sel.last_step = span.last_step;
  sel.track = span.track;
  sel.all_tracks = scope == TrackScope::kAllTracks;
  sel.listener->SetMessageLine(MouseSelectionText(sel));
  sel.listener->RedrawSelectionRow();
  sel.listener->RedrawScore();
}

void SelectMeasures(Selection& sel, const SongData& song, int32_t left_step, int32_t count,
                    TrackScope scope) {
  const int64_t m = Measure(song.info);
  const int64_t m0 = left_step / m;
  // m1 is exclusive. With 16-step measures, left_step 20 and count 2, m0 is 1, m1 is 3 and the
  // range is steps 16 to 47.
  const int64_t m1 = m0 + count;
  sel.first_step = Clamp(m * m0);
  sel.last_step = Clamp(m * m1 - 1);
  sel.track = song.current_track;
  sel.all_tracks = scope == TrackScope::kAllTracks;
  sel.last_measure_count = count;
  if (sel.all_tracks)
    sel.listener->SetMessageLine(FormatMessage(MessageText(kMsgAllMeasures), ' ', {m0, m1}));
  else
    sel.listener->SetMessageLine(
        FormatMessage(MessageText(kMsgTrackMeasures), Letter(sel.track), {m0, m1}));
  sel.listener->RedrawScore();
}

void SelectAll(Selection& sel, const SongData& song) {
  sel.first_step = 0;
  sel.last_step = Clamp(Measure(song.info) * 999);
  sel.track = song.current_track;
  sel.all_tracks = false;
  sel.listener->SetMessageLine(
      FormatMessage(MessageText(kMsgTrackPossessive), Letter(sel.track), {}) +
      std::string(MessageText(kMsgBeginningToEnd)));
  sel.listener->RedrawScore();
}

void ClearSelection(Selection& sel, ClearReason reason) {
  sel.track = Selection::kNoTrack;
  // A drag that goes on after the selection is gone would leave steps without a track.
  sel.anchor_x = sel.anchor_step = Selection::kNoAnchor;
  sel.listener->SetMessageLine({});
  if (reason == ClearReason::kUser) sel.listener->RedrawScore();
}

void FollowCurrentTrack(Selection& sel, int track) {
  if (!sel.prefs.always_current_track || !sel.Active()) return;
  sel.track = track;
  sel.listener->SetMessageLine(MouseSelectionText(sel));
}

SelectionRange GetSelection(const Selection& sel) {
  return {sel.track, sel.first_step, sel.last_step, sel.all_tracks};
}

TrackSpan CurrentTrackGroup(const SongData& song) {
  return song.current_track < kMelodyTracks ? TrackSpan{0, kMelodyTracks - 1}
                                            : TrackSpan{kMelodyTracks, kTrackCount - 1};
}

TrackSpan SelectionTracks(const Selection& sel, const SongData& song) {
  if (!sel.Active()) return {};
  if (!sel.all_tracks) return {sel.track, sel.track};
  // With the preference on, "all tracks" narrows to the current track's group, so an operation
  // started on a melody track leaves the drum tracks out.
  if (sel.prefs.always_current_track) return CurrentTrackGroup(song);
  return {0, kTrackCount - 1};
}

int32_t SelectionToMeasure(const Selection& sel, const SongData& song, int kind, int32_t add) {
  if (!sel.Active()) return 0;
  const int64_t m = Measure(song.info);
  // An add of 1 turns the inclusive end into an exclusive one. With 16-step measures and last_step
  // 47, add 0 gives measure 2, step 15, and add 1 gives measure 3, step 0.
  const int64_t last = int64_t{sel.last_step} + add;
  switch (kind) {
    case 1:
      return Clamp(sel.first_step / m);
    case 2:
      return Clamp(sel.first_step % m);
    case 3:
      return Clamp(last / m);
    case 4:
      return Clamp(last % m);
    default:
      return 0;
  }
}

}  // namespace zym

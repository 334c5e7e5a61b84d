// The range selection: one track or all tracks, from the first to the last step inclusive,
// and the operations that make, extend, drag, clear and read it. The score view draws the
// four fields track, first_step, last_step and all_tracks. UI thread only; apart from
// FollowCurrentTrack and ClearSelection, callers refuse these while the song plays.
#pragma once

#include <cstdint>
#include <string>

#include "core/song_data.h"

namespace zym {

// What the selection asks of the editor window: redraws, the edit toolbar's mode indicators
// and its message line.
class SelectionListener {
 public:
  virtual ~SelectionListener() = default;
  // Draw the whole score into the back surface and repaint it.
  virtual void RedrawScore() {}
  // Draw and repaint only the selection row, during a drag.
  virtual void RedrawSelectionRow() {}
  // Refresh the edit toolbar's "Current", "Grid" and "Drag" indicators.
  virtual void ShowModeIndicators() {}
  // Replace the edit toolbar's message line (and its buffer).
  virtual void SetMessageLine(const std::string& /*text*/) {}
};

SelectionListener& NullSelectionListener();

// The two preferences the selection reads; the editor's preference setters keep them in step.
struct SelectionPreferences {
  bool snap_to_beat_grid = false;     // "GridMode": mouse selections use whole beats
  bool always_current_track = false;  // "AlwaysCurrent": follow the current track
};

// The unit of a selection being made with the mouse.
enum class SelectionUnit : int32_t { kSteps = 0, kBeats = 1, kMeasures = 2 };

// Whether a selection covers the current track alone or all tracks (Ctrl held).
enum class TrackScope { kOneTrack, kAllTracks };

// How ClearSelection was asked for: by the user (redraws) or by the shell when a song is
// replaced (the shell redraws itself).
enum class ClearReason { kUser, kSongReplaced };

struct Selection {
  static constexpr int32_t kNoTrack = -256;
  static constexpr int32_t kNoAnchor = -99999;
  int32_t track = kNoTrack;  // any negative value means no selection
  int32_t first_step = 0;
  int32_t last_step = 0;
  bool all_tracks = false;

  // Where a selection drag began; kNoAnchor when none is under way.
  int32_t anchor_x = kNoAnchor;
  int32_t anchor_step = kNoAnchor;
  SelectionUnit unit = SelectionUnit::kSteps;
  int32_t last_measure_count = 0;  // count of the last SelectMeasures

  SelectionPreferences prefs;
  SelectionListener* listener = &NullSelectionListener();

  bool Active() const { return track >= 0; }
  bool Dragging() const { return anchor_x != kNoAnchor; }
};

// What the consumers read.
struct SelectionRange {
  int32_t track = Selection::kNoTrack;
  int32_t first_step = 0;
  int32_t last_step = 0;
  bool all_tracks = false;
};

// An inclusive run of track numbers; empty when last < first.
struct TrackSpan {
  int first = 0;
  int last = -1;
  bool Contains(int track) const { return track >= first && track <= last; }
  bool Empty() const { return last < first; }
};

// Step roundings for step >= 0 on the song's grid.
int32_t BeatStart(const SongInfo& info, int32_t step);
int32_t BeatEnd(const SongInfo& info, int32_t step);
int32_t MeasureStart(const SongInfo& info, int32_t step);
int32_t MeasureEnd(const SongInfo& info, int32_t step);

// A left press in the selection band (without Shift, or with Shift and no selection).
void BeginSelection(Selection& sel, const SongData& song, int32_t x, int32_t step,
                    TrackScope scope);
// A Shift-press in the selection band while a selection exists: moves the nearer end.
void ExtendSelection(Selection& sel, const SongData& song, int32_t step);
// A move with the left button held; does nothing unless a drag is under way.
void DragSelection(Selection& sel, const SongData& song, int32_t step);
// The left button released: ends a drag and describes the selection.
void EndSelectionDrag(Selection& sel);
// A middle press on the note area: selects the span of the note under the pointer.
void SelectNoteSpan(Selection& sel, const SongData& song, int32_t step, int key, TrackScope scope);
// The edit toolbar's measure buttons: `count` measures from the one at the view's left edge.
void SelectMeasures(Selection& sel, const SongData& song, int32_t left_step, int32_t count,
                    TrackScope scope);
void SelectAll(Selection& sel, const SongData& song);
void ClearSelection(Selection& sel, ClearReason reason = ClearReason::kUser);
// Every change of the current track; also while the song plays.
void FollowCurrentTrack(Selection& sel, int track);

SelectionRange GetSelection(const Selection& sel);
// The tracks an operation on the selection covers; empty without a selection.
TrackSpan SelectionTracks(const Selection& sel, const SongData& song);
// The current track's group: the melody tracks or the drum tracks.
TrackSpan CurrentTrackGroup(const SongData& song);
// Measure numbers and steps within a measure for the range dialogs' From and To fields:
// kind 1 first measure, 2 first step in it, 3 last measure, 4 last step in it (of last + add).
int32_t SelectionToMeasure(const Selection& sel, const SongData& song, int kind, int32_t add);

// The message line text for a selection made with the mouse.
std::string MouseSelectionText(const Selection& sel);

}  // namespace zym

#include "app/features/edit_toolbar_model.h"

#include <cstdint>
#include <initializer_list>

#include "app/commands/command_ids.h"
#include "core/message_table.h"
#include "core/note_lists.h"
#include "core/own_texts.h"
#include "core/range_ops.h"

namespace zym::app {

namespace {

constexpr int kMsgNoRange = 67;         // "You must specify a range."
constexpr int kMsgDeleted = 68;         // " Deleted."
constexpr int kMsgOneStep = 69;         // "Since no range has been specified, one dot ..."
constexpr int kMsgRemoved = 70;         // " Deleted and filled."
constexpr int kMsgInserted = 71;        // " Shifted back."
constexpr int kMsgCopiedAll = 72;       // " Copied %d times in %d measures-%d measures."
constexpr int kMsgCopiedOneTrack = 73;  // " Copied %d times to measure %d-%d of track %c."

std::string Text(int message) {
  return std::string(MessageText(message));
}

// The measure count of a measure button, or 0; `all_tracks` tells which row it is in.
int MeasureCount(int id, bool& all_tracks) {
  for (int i = 0; i < ui::kEditMeasureButtonCount; ++i) {
    if (id == ui::kEditCurrentTrackButtons[i] || id == ui::kEditAllTracksButtons[i]) {
      all_tracks = id == ui::kEditAllTracksButtons[i];
      return ui::kEditMeasureCounts[i];
    }
  }
  return 0;
}

int DuplicateTimes(int id) {
  for (int i = 0; i < ui::kEditDuplicateCount; ++i)
    if (id == ui::kEditDuplicateButtons[i]) return i + 1;
  return 0;
}

}  // namespace

EditToolbarModel::EditToolbarModel(SongData& song, Selection& selection, const ScoreView& view,
                                   AppState& state, EditToolbarHost& host)
    : song_(song), selection_(selection), view_(view), state_(state), host_(host) {}

void EditToolbarModel::Register(CommandDispatch& dispatch) {
  auto press = [this](int id) { return [this, id](const CommandInfo&) { ClickButton(id); }; };
  for (int i = 0; i < ui::kEditMeasureButtonCount; ++i) {
    const int stride = cmd::kKeypadMeasureStride * i;
    dispatch.Register(cmd::kFirstKeypadMeasure + stride, press(ui::kEditCurrentTrackButtons[i]));
    dispatch.Register(cmd::kFirstCtrlKeypadMeasure + stride, press(ui::kEditAllTracksButtons[i]));
  }
  for (int i = 0; i < ui::kEditDuplicateCount; ++i)
    dispatch.Register(cmd::kFirstKeypadDuplicate + i, press(ui::kEditDuplicateButtons[i]));
  dispatch.Register(cmd::kDeleteKey, press(ui::kEditDelete));
  dispatch.Register(cmd::kInsertKey, press(ui::kEditInsert));
  dispatch.Register(cmd::kBackspaceKey, press(ui::kEditDeleteAndClose));
  dispatch.Register(cmd::kToggleEditToolbar, [this](const CommandInfo&) { ToggleVisible(); });
}

void EditToolbarModel::Start() {
  host_.ShowMessageLine(buffer_);
  ShowModeIndicators();
}

int EditToolbarModel::ClickButton(int id) {
  bool all_tracks = false;
  const int count = MeasureCount(id, all_tracks);
  const int times = DuplicateTimes(id);
  const bool known = count > 0 || times > 0 || id == ui::kEditDelete || id == ui::kEditInsert ||
                     id == ui::kEditDeleteAndClose || id == ui::kEditHide;
  if (!known) return 0;
  // A sequencer that plays the song itself reads the lists without a lock.
  if (!host_.MayEdit()) {
    ShowModeIndicators();
    host_.FocusMainWindow();
    return 0;
  }
  int done = 1;
  if (count > 0) {
    SelectMeasures(selection_, song_, view_.left_step, count,
                   all_tracks ? TrackScope::kAllTracks : TrackScope::kOneTrack);
  } else if (times > 0) {
    host_.TakeSnapshot();
    done = Duplicate(times);
  } else if (id == ui::kEditDelete) {
    host_.TakeSnapshot();
    done = Delete();
  } else if (id == ui::kEditInsert) {
    host_.TakeSnapshot();
    done = ShiftTime(Shift::kInsert);
  } else if (id == ui::kEditDeleteAndClose) {
    host_.TakeSnapshot();
    done = ShiftTime(Shift::kRemove);
  } else {
    Hide();
    return 1;
  }
  ShowModeIndicators();
  host_.FocusMainWindow();
  return done;
}

int EditToolbarModel::Duplicate(int times) {
  if (!selection_.Active()) {
    SetMessageLine(Text(kMsgNoRange));
    return 0;
  }
  const SelectionRange range = GetSelection(selection_);
  // A copy fails when its source holds events but they did not fit; an empty source is no
  // failure, there was nothing to copy.
  bool failed = false;
  auto copy = [&](int source, int destination) {
    const bool has_events = CountEvents(song_, source, range.first_step, range.last_step) > 0;
    const CopyArgs args{static_cast<int8_t>(source),      range.first_step, range.last_step,
                        static_cast<int8_t>(destination), view_.left_step,  times};
    if (CopyRange(song_, args) == 0 && has_events) failed = true;
    // The copies are laid end to end without being shortened.
    FixOverlaps(song_, destination);
  };
  const int current = song_.current_track;
  if (range.all_tracks) {
    const TrackSpan tracks = SelectionTracks(selection_, song_);
    for (int t = tracks.first; t <= tracks.last; ++t) copy(t, t);
  } else {
    // The selection stays on the track it was made on; the copies go to the current one.
    copy(range.track, current);
  }
  host_.RedrawScore();
  if (failed) {
    // Saying "Copied" here would hide that the song did not get its copies.
    host_.ShowMessageLine(buffer_);
    return 0;
  }
  const int64_t m0 = LeftMeasure();
  const int64_t m1 = m0 + selection_.last_measure_count;
  if (range.all_tracks)
    ShowResult(FormatMessage(MessageText(kMsgCopiedAll), ' ', {times, m0, m1}));
  else
    ShowResult(FormatMessage(MessageText(kMsgCopiedOneTrack), TrackName(current), {times, m0, m1}));
  return 1;
}

int EditToolbarModel::Delete() {
  if (!selection_.Active()) {
    SetMessageLine(Text(kMsgNoRange));
    return 0;
  }
  const TrackSpan tracks = SelectionTracks(selection_, song_);
  for (int t = tracks.first; t <= tracks.last; ++t) {
    DeleteRange(song_, t, selection_.first_step, selection_.last_step);
    FixOverlaps(song_, t);
  }
  host_.RedrawScore();
  ShowResult(Text(kMsgDeleted));
  return 1;
}

int EditToolbarModel::ShiftTime(Shift shift) {
  TrackSpan tracks;
  int32_t from = 0;
  int32_t to = 0;
  if (selection_.Active()) {
    tracks = SelectionTracks(selection_, song_);
    from = selection_.first_step;
    to = selection_.last_step;
  } else {
    // One step at the left edge, on every track the preference lets an all-tracks selection
    // cover.
    tracks = selection_.prefs.always_current_track ? CurrentTrackGroup(song_)
                                                   : TrackSpan{0, kTrackCount - 1};
    from = to = view_.left_step;
    buffer_ = Text(kMsgOneStep);
  }
  std::string full;  // the tracks whose pools could not hold their moved events
  for (int t = tracks.first; t <= tracks.last; ++t) {
    const int done =
        shift == Shift::kInsert ? InsertTime(song_, t, from, to) : RemoveTime(song_, t, from, to);
    if (done == 0) full += (full.empty() ? "" : ", ") + std::string(1, TrackName(t));
  }
  host_.RedrawScore();
  if (!full.empty()) {
    // Those tracks kept their events where they were: " Shifted back." would say otherwise.
    ShowResult(FillOwnText(OwnText::kShiftTrackFull, {full}));
    return 0;
  }
  ShowResult(Text(shift == Shift::kInsert ? kMsgInserted : kMsgRemoved));
  return 1;
}

void EditToolbarModel::RightClick() {
  SetMessageLine({});
  ClearSelection(selection_);  // redraws through the selection's listener
}

void EditToolbarModel::SetMessageLine(const std::string& text) {
  buffer_ = text;
  host_.ShowMessageLine(buffer_);
}

void EditToolbarModel::ShowResult(const std::string& result) {
  // The buffer keeps the description alone, so the next result replaces this one.
  host_.ShowMessageLine(buffer_ + result);
}

void EditToolbarModel::ShowModeIndicators() {
  auto text = [this](Pref pref, std::string_view on) {
    return state_.IsOn(pref) ? on : std::string_view{};
  };
  host_.ShowIndicators(text(Pref::AlwaysCurrent, kIndicatorCurrent),
                       text(Pref::GridMode, kIndicatorGrid), text(Pref::DragMode, kIndicatorDrag));
}

void EditToolbarModel::ToggleVisible() {
  state_.edit_toolbar_visible = state_.edit_toolbar_visible ? 0 : 1;
  host_.ShowToolbar(state_.edit_toolbar_visible != 0);
}

void EditToolbarModel::Hide() {
  state_.edit_toolbar_visible = 0;
  host_.ShowToolbar(false);
}

int32_t EditToolbarModel::LeftMeasure() const {
  return view_.left_step / view_.MeasureSteps();
}

}  // namespace zym::app

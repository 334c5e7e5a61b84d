// The command table carried out: every menu item and key the editor has built.
#include <QAction>

#include "app/qt/editor.h"
#include "core/edit_history.h"
#include "core/note_lists.h"
#include "core/range_commands.h"

namespace zym::app {

namespace {

// These two numbers serve both as cases in RunCommand and as the menu items that Snapshot,
// UndoCommand and RedoCommand gray or ungray.
constexpr int kUndo = 40106;
constexpr int kRedo = 40108;

}  // namespace

void Editor::Dispatch(int number) {
  menu_->Dispatch(number);
}

// The checks run in a fixed order and the first match wins: track keys, mute keys, recent files,
// the range and resolution tables, preferences, then the switch. The tables are searched with
// info.number, while everything else tests info.command. A command caught by an earlier check
// never reaches its case below.
void Editor::RunCommand(const CommandInfo& info) {
  const int c = info.command;
  // The range is half open and the track is counted from 0: kFirstTrackCommand + 3 selects track
  // 3, and kFirstTrackCommand + kTrackKeyCount already belongs to something else.
  if (c >= kFirstTrackCommand && c < kFirstTrackCommand + kTrackKeyCount) {
    const int track = c - kFirstTrackCommand;
    song_->current_track = static_cast<int8_t>(track);
    renderer_.BringTrackToFront(track);
    FollowCurrentTrack(selection_, track);
    RedrawAll();
    return;
  }
  if (c >= kFirstMuteCommand && c < kFirstMuteCommand + kTrackKeyCount) {
    // Load and store are two separate steps, so the toggle counts on no other thread writing the
    // flag in between. Muting takes no snapshot and is therefore not an undo step.
    auto& flag = song_->muted[static_cast<size_t>(c - kFirstMuteCommand)];
    flag.store(flag.load() ? 0 : 1);
    return;
  }
  if (c >= kFirstRecentCommand && c < kFirstRecentCommand + kRecentCount) {
    OpenRecent(c - kFirstRecentCommand);
    return;
  }
  if (RunRangeOrCurve(info.number)) return;
  if (const PrefInfo* pref = PrefOfCommand(c)) {
    state_.SetPreference(pref->pref, kToggle);
    RedrawAll();
    return;
  }
  switch (c) {
    case 40011:
      NewSong();
      break;
    case 40007:
      OpenFromDialog();
      break;
    case 40137:
      // The same slot 0 is tested and opened; with an empty list the key does nothing.
      if (!recent_.IsEmpty(0)) OpenRecent(0);
      break;
    case 40016:
      Save();
      break;
    case 40006:
      SaveAs();
      break;
    case 40259:
      ExportMidi();
      break;
    case 40008:
      RequestExit();
      break;
    case kUndo:
      UndoCommand();
      break;
    case kRedo:
      RedoCommand();
      break;
    case 40110:
      SelectAll(selection_, *song_);
      break;
    case 40111:
      ClearSelection(selection_);
      break;
    case 40178:
    case 40172:
      ClearSelection(selection_);
      ShowInfo({});
      RedrawAll();
      break;
    case 40103:
      Snapshot();
      if (messages_->ShowMessage(27, 41, MessageStyle::Confirm) == MessageButton::Ok) {
        RebuildNoteMemory(*song_);
        RedrawAll();
        messages_->ShowMessage(28, 36, MessageStyle::Plain);
      } else {
        messages_->ShowMessage(3, 36, MessageStyle::Plain);
      }
      break;
    case 40138:
      engine_.StopAllNotes();
      break;
    case 40134:
      ClearRecentFiles(recent_, *messages_, [this] { menu_->ShowRecent(recent_); });
      break;
    case 40282:
      view_.ZoomIn();
      break;
    case 40283:
      view_.ZoomOut();
      break;
    case 40101:
      PlayerCommand(ui::kPlayerPlay);
      break;
    case 40102:
    case 40123:
      PlayerCommand(ui::kPlayerStart);
      break;
    default:
      break;  // present in the table, nothing to do (Space, the unused numpad keys)
  }
}

// Returns true when a table owned the number, which ends RunCommand. The snapshot comes before the
// change in both branches, since undo needs the song as it was.
bool Editor::RunRangeOrCurve(int number) {
  if (const RangeCommand* row = FindRangeCommand(number)) {
    Snapshot();
    RunRangeCommand(*song_, selection_, PlayStatus::kStopped, *row);
    return true;
  }
  if (const ResolutionCommand* row = FindResolutionCommand(number)) {
    Snapshot();
    RunResolutionCommand(*song_, *row);
    // The view and the play position both go back to step 0 after a resolution change, so neither
    // keeps a step counted in the old resolution.
    view_.SetLeftStep(0);
    engine_.SetPlayPosition(*song_, 0);
    window_->Score()->setFocus();
    RedrawAll();
    return true;
  }
  return false;
}

void Editor::Snapshot() {
  // Only a result above 0 opens Undo and closes Redo, but the title is marked as modified in
  // either case.
  if (TakeSnapshot(*song_) > 0) {
    menu_->SetGrayed(kUndo, false);
    menu_->SetGrayed(kRedo, true);
  }
  state_.UpdateTitle(true);
}

void Editor::UndoCommand() {
  // A result above 0 from Undo grays the Undo item. The grid pictures and the step limit are then
  // set again, because the restored song can have other beats per measure or steps per beat.
  if (Undo(*song_) > 0) menu_->SetGrayed(kUndo, true);
  renderer_.RebuildGridPictures(song_->info.beats_per_measure, song_->info.steps_per_beat);
  // The limit is 256 measures: with 16 steps per measure it becomes 4096.
  view_.SetStepLimit(song_->info.StepsPerMeasure() * 256);
  RedrawAll();
  menu_->SetGrayed(kRedo, false);
  state_.UpdateTitle(!HistoryAtStart(song_->history));
}

// Mirrors UndoCommand with the two menu items swapped. The grid and limit follow the restored song
// before RedrawAll, so the redraw uses the new measures.
void Editor::RedoCommand() {
  if (Redo(*song_) > 0) menu_->SetGrayed(kRedo, true);
  menu_->SetGrayed(kUndo, false);
  renderer_.RebuildGridPictures(song_->info.beats_per_measure, song_->info.steps_per_beat);
  view_.SetStepLimit(song_->info.StepsPerMeasure() * 256);
  RedrawAll();
}

}  // namespace zym::app

/*
 * Binds menu and key command numbers to short handlers that act on the song, selection, view,
 * engine and preferences. Register is called once the referenced parts exist, and the dispatch
 * then runs the handlers. Those that change the song's notes or resolution take the undo snapshot
 * first.
 */
#include "app/features/edit_commands.h"

#include "app/commands/command_ids.h"
#include "core/note_lists.h"
#include "core/range_commands.h"

namespace zym::app {

// The handlers keep `this`, and those of the two command tables also keep the address of their
// row, so this object and the tables must outlive every call through the dispatch.
void EditCommands::Register(CommandDispatch& dispatch) {
  for (const RangeCommand& row : RangeCommands()) {
    // A key's number arrives as its menu item's command, so one row serves both.
    dispatch.Register(row.command, [this, &row](const CommandInfo&) {
      history_.Snapshot();
      RunRangeCommand(song_, selection_, PlayStatus::kStopped, row);
    });
  }
  for (const ResolutionCommand& row : ResolutionCommands()) {
    dispatch.Register(row.command, [this, &row](const CommandInfo&) {
      history_.Snapshot();
      RunResolutionCommand(song_, row);
      // View and play position both return to step 0 after the change of resolution; the redraw
      // comes last so that it shows the new state.
      view_.SetLeftStep(0);
      engine_.SetPlayPosition(song_, 0);
      shell_.FocusScore();
      shell_.ShowWait(song_.info.wait);
      gate_.Redraw();
    });
  }

  dispatch.Register(cmd::kSelectAll, [this](const CommandInfo&) { SelectAll(selection_, song_); });
  dispatch.Register(cmd::kDeselect, [this](const CommandInfo&) { ClearSelection(selection_); });
  const auto clear_and_empty_line = [this](const CommandInfo&) {
    ClearSelection(selection_);  // which empties the message line too
    gate_.Redraw();
  };
  dispatch.Register(cmd::kEscape, clear_and_empty_line);
  dispatch.Register(cmd::kNumpadDecimal, clear_and_empty_line);

  dispatch.Register(cmd::kRebuildNoteMemory, [this](const CommandInfo&) { RebuildNoteMemory(); });
  dispatch.Register(cmd::kStopAllNotes, [this](const CommandInfo&) { engine_.StopAllNotes(); });
  dispatch.Register(cmd::kClearRecentFiles, [this](const CommandInfo&) {
    ClearRecentFiles(recent_, messages_, [this] { shell_.ShowRecent(recent_); });
  });
  dispatch.Register(cmd::kZoomIn, [this](const CommandInfo&) { view_.ZoomIn(); });
  dispatch.Register(cmd::kZoomOut, [this](const CommandInfo&) { view_.ZoomOut(); });
  // Space is taken so that it does nothing at all.
  dispatch.Register(cmd::kSpace, [](const CommandInfo&) {});

  for (const PrefInfo& pref : AllPrefs()) {
    // The preference is copied into the handler, which therefore does not depend on the table row
    // afterwards.
    dispatch.Register(pref.menu_command, [this, p = pref.pref](const CommandInfo&) {
      state_.SetPreference(p, kToggle);
      gate_.Redraw();
    });
  }
}

void EditCommands::RebuildNoteMemory() {
  history_.Snapshot();
  if (messages_.ShowMessage(msg::kRebuildQuestion, caption::kRebuild, MessageStyle::Confirm) ==
      MessageButton::Ok) {
    // The `zym::` is needed: inside the class the plain name finds this method, which takes no
    // song.
    zym::RebuildNoteMemory(song_);
    gate_.Redraw();
    messages_.ShowMessage(msg::kRebuilt, caption::kNotice, MessageStyle::Plain);
  } else {
    messages_.ShowMessage(msg::kCanceled, caption::kNotice, MessageStyle::Plain);
  }
}

}  // namespace zym::app

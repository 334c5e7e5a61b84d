#include "app/features/edit_commands.h"

#include "app/commands/command_ids.h"
#include "core/note_lists.h"
#include "core/range_commands.h"

namespace zym::app {

void EditCommands::Register(CommandDispatch& dispatch) {
  for (const RangeCommand& row : RangeCommands()) {
    // A key's number arrives as its menu item's command, so one row serves both.
    dispatch.Register(row.command, [this, &row](const CommandInfo&) {
      history_.Snapshot();
      RunRangeCommand(parts_.song, parts_.selection, PlayStatus::kStopped, row);
    });
  }
  for (const ResolutionCommand& row : ResolutionCommands()) {
    dispatch.Register(row.command, [this, &row](const CommandInfo&) {
      history_.Snapshot();
      RunResolutionCommand(parts_.song, row);
      parts_.view.SetLeftStep(0);
      parts_.engine.SetPlayPosition(parts_.song, 0);
      parts_.shell.FocusScore();
      parts_.shell.ShowWait(parts_.song.info.wait);
      parts_.Redraw();
    });
  }

  dispatch.Register(cmd::kSelectAll,
                    [this](const CommandInfo&) { SelectAll(parts_.selection, parts_.song); });
  dispatch.Register(cmd::kDeselect,
                    [this](const CommandInfo&) { ClearSelection(parts_.selection); });
  const auto clear_and_empty_line = [this](const CommandInfo&) {
    ClearSelection(parts_.selection);  // which empties the message line too
    parts_.Redraw();
  };
  dispatch.Register(cmd::kEscape, clear_and_empty_line);
  dispatch.Register(cmd::kNumpadDecimal, clear_and_empty_line);

  dispatch.Register(cmd::kRebuildNoteMemory, [this](const CommandInfo&) { RebuildNoteMemory(); });
  dispatch.Register(cmd::kStopAllNotes,
                    [this](const CommandInfo&) { parts_.engine.StopAllNotes(); });
  dispatch.Register(cmd::kClearRecentFiles, [this](const CommandInfo&) {
    ClearRecentFiles(parts_.recent, parts_.messages,
                     [this] { parts_.shell.ShowRecent(parts_.recent); });
  });
  dispatch.Register(cmd::kZoomIn, [this](const CommandInfo&) { parts_.view.ZoomIn(); });
  dispatch.Register(cmd::kZoomOut, [this](const CommandInfo&) { parts_.view.ZoomOut(); });
  // Space is taken so that it does nothing at all.
  dispatch.Register(cmd::kSpace, [](const CommandInfo&) {});

  for (const PrefInfo& pref : AllPrefs()) {
    dispatch.Register(pref.menu_command, [this, p = pref.pref](const CommandInfo&) {
      parts_.state.SetPreference(p, kToggle);
      parts_.Redraw();
    });
  }
}

void EditCommands::RebuildNoteMemory() {
  history_.Snapshot();
  MessagePresenter& messages = parts_.messages;
  if (messages.ShowMessage(msg::kRebuildQuestion, caption::kRebuild, MessageStyle::Confirm) ==
      MessageButton::Ok) {
    zym::RebuildNoteMemory(parts_.song);
    parts_.Redraw();
    messages.ShowMessage(msg::kRebuilt, caption::kNotice, MessageStyle::Plain);
  } else {
    messages.ShowMessage(msg::kCanceled, caption::kNotice, MessageStyle::Plain);
  }
}

}  // namespace zym::app

// The edit toolbar's behaviour without its window: the measure selections from the view's
// left edge, duplicating, deleting, inserting and removing time, the message line with its
// buffer, the three mode indicators and the toolbar's visibility. UI thread only.
#pragma once

#include <string>
#include <string_view>

#include "app/app_state.h"
#include "app/commands/command_dispatch.h"
#include "core/selection.h"
#include "core/song_data.h"
#include "ui/edit_toolbar_ids.h"
#include "view/score_view.h"

namespace zym::app {

// The indicators' texts while their preference is on.
inline constexpr std::string_view kIndicatorCurrent = "Current";
inline constexpr std::string_view kIndicatorGrid = "Grid";
inline constexpr std::string_view kIndicatorDrag = "Drag";

// What the toolbar needs from the editor. Called on the UI thread.
class EditToolbarHost {
 public:
  virtual ~EditToolbarHost() = default;
  virtual bool IsPlaying() const = 0;
  // Whether the song may change now; by default, while it does not play.
  virtual bool MayEdit() const { return !IsPlaying(); }
  // Before every change of the song: the undo snapshot, with Undo and Redo kept in step and
  // the song marked modified.
  virtual void TakeSnapshot() = 0;
  // Draw the whole score into the back surface and repaint the note side.
  virtual void RedrawScore() = 0;
  // Give the keyboard back to the main window, where the shortcuts work.
  virtual void FocusMainWindow() = 0;
  // The window's message line (1074) and its three indicators (1082, 1083, 1084; empty text
  // for a preference that is off).
  virtual void ShowMessageLine(const std::string& text) = 0;
  virtual void ShowIndicators(std::string_view current, std::string_view grid,
                              std::string_view drag) = 0;
  // Show the toolbar without activating it, or hide it.
  virtual void ShowToolbar(bool shown) = 0;
};

class EditToolbarModel {
 public:
  // All five outlive the model. The selection's own preferences decide which tracks an
  // operation covers; `state` gives the indicators and keeps the visibility flag.
  EditToolbarModel(SongData& song, Selection& selection, const ScoreView& view, AppState& state,
                   EditToolbarHost& host);
  // The keypad, Delete, Insert and Backspace keys (each presses its button, also while the
  // toolbar is hidden) and "Toggle &Edit Toolbar".
  void Register(CommandDispatch& dispatch);

  // The window was created: the line shows the buffer, the indicators their preferences.
  void Start();

  // A button command by control id. While the song may not change (the host's MayEdit) only
  // the indicators are refreshed.
  // 1 done; 0 refused (playing, nothing selected for "x1".."x4" and "Del", an id that is no
  // button of the toolbar) or failed (a copy or a time shift that did not fit: the line then
  // shows no result).
  int ClickButton(int id);
  // A right click on the window: the message line and the selection are cleared, also while
  // the song plays.
  void RightClick();
  // Replaces the buffer and the line; the selection's listener sends its descriptions here.
  void SetMessageLine(const std::string& text);
  void ShowModeIndicators();
  // "Toggle &Edit Toolbar": flips the visibility flag and shows or hides the window.
  void ToggleVisible();

  // The description that the results are added to.
  const std::string& MessageBuffer() const { return buffer_; }

 private:
  int Duplicate(int times);
  int Delete();
  enum class Shift { kInsert, kRemove };
  int ShiftTime(Shift shift);
  void ShowResult(const std::string& result);
  void Hide();
  // The measure at the view's left edge, where duplicates are written.
  int32_t LeftMeasure() const;

  SongData& song_;
  Selection& selection_;
  const ScoreView& view_;
  AppState& state_;
  EditToolbarHost& host_;
  std::string buffer_;
};

}  // namespace zym::app

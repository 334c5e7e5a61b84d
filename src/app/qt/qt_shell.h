// The Shell the features see, over the Qt windows: the main window with its menus, InfoLine,
// score and scroll bars, the player bar, the track bar and the playback timer. It also knows
// where the pointer is and which of the keys that modifiers do not cover (the menu key, Tab)
// are held. UI thread.
#pragma once

#include <array>
#include <functional>
#include <optional>

#include <QObject>
#include <QPoint>

#include "app/app_state.h"
#include "app/features/first_hint.h"
#include "app/features/shell.h"

class QAction;
class QKeyEvent;
class QTimer;

namespace zym::ui {
class EditToolbar;
class PlayerBar;
class ToolWindow;
class TrackBar;
}  // namespace zym::ui

namespace zym::app {

class CommandMenu;
class MainWindow;
class StepInput;

class QtShell final : public QObject, public Shell {
 public:
  QtShell(MainWindow& window, CommandMenu& menu, ui::PlayerBar& player, ui::TrackBar& track_bar,
          ui::EditToolbar& edit_toolbar, QTimer& playback_timer);
  ~QtShell() override;

  void SetGrayed(int command, bool grayed) override;
  void SetMenusEnabled(bool enabled) override;
  void ShowRecent(const RecentFileList& recent) override;
  void ShowInfo(const std::string& text) override;
  void ShowMessageLine(const std::string& text) override;
  void ShowIndicators(std::string_view current, std::string_view grid,
                      std::string_view drag) override;
  void ShowEditToolbar(bool shown) override;
  // Where the InfoLine is now.
  QString InfoLineText() const;
  void RepaintScore(int32_t x, int32_t y, int32_t w, int32_t h) override;
  void FocusScore() override;
  void RaiseMainWindow() override;
  void SetAcceptDrops(bool accept) override;
  std::string PlayerMeasureText() const override;
  void SetPlayerBarEnabled(bool enabled) override;
  void SetToolWindowsEnabled(bool enabled) override;
  void LoadToolWindowPictures(const std::string& theme_path) override;
  bool OpenFolder(const std::string& path) override;
  void ShowHelpWindow() override;
  // Makes the help window the first time it is asked for.
  void SetHelpWindowFactory(std::function<QWidget*()> make) { make_help_ = std::move(make); }
  void ShowPlayerPosition(int32_t measure, int32_t step) override;
  void ShowWait(int wait) override;
  void ShowTrackName(char name) override;
  void ShowMuteBoxes(const std::array<bool, kTrackCount>& ticked) override;
  void ShowTitle(const std::string& title) override;
  void SetChecked(int command, bool checked) override;
  void SetScrollRange(ScrollBarKind bar, int32_t max, int32_t page) override;
  void SetScrollPosition(ScrollBarKind bar, int32_t pos) override;
  void SetPlaybackTimer(bool running) override;
  PointerState ReadPointer() const override;

  // While a mouse handler runs, the pointer is where its event says (the event is the present
  // moment); otherwise it is asked of the window system.
  void SetEventPointer(std::optional<QPoint> at, bool alt = false) {
    event_pointer_ = at;
    event_alt_ = alt;
  }

  // The song, its state and the view that the first-start hint and the score's description
  // follow; `playing` tells whether the song plays.
  void Watch(const SongData& song, const AppState& state, const ScoreView& view,
             std::function<bool()> playing);
  // The step cursor the score's description tells while Step Input is on (null: none).
  void WatchStepInput(const StepInput* step) { step_ = step; }
  // News for a screen reader, told as the score's changed name.
  void Announce(const std::string& news);
  // F6 (Shift+F6 backwards): the keyboard to the next window of main window, player bar,
  // track bar and edit toolbar (when shown), round again to the main window.
  void CycleKeyboard(bool forward);
  // The tool window that has the keyboard by F6, or nullptr.
  ui::ToolWindow* KeyboardToolWindow() const;

 protected:
  // Follows the menu key and Tab wherever the keyboard is, and keeps the letters and digits
  // with an open menu.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QAction* KeypadAction(const QKeyEvent& key) const;
  // The player bar, the track bar and the edit toolbar, in the order F6 visits them.
  std::array<ui::ToolWindow*, 3> ToolWindows() const;
  void RefreshHint();
  void RefreshScoreDescription();

  MainWindow& window_;
  CommandMenu& menu_;
  ui::PlayerBar& player_;
  ui::TrackBar& track_bar_;
  ui::EditToolbar& edit_toolbar_;
  QTimer& timer_;
  std::function<QWidget*()> make_help_;
  QWidget* help_ = nullptr;
  std::optional<QPoint> event_pointer_;
  bool event_alt_ = false;
  bool menu_key_down_ = false;
  bool tab_down_ = false;
  // The last press was a key's, not a mouse button's: a tool window reached by F6 keeps the
  // keyboard after its controls are worked from the keyboard.
  bool last_press_was_key_ = false;

  const SongData* song_ = nullptr;
  const AppState* state_ = nullptr;
  const ScoreView* view_ = nullptr;
  std::function<bool()> playing_;
  const StepInput* step_ = nullptr;
  std::string told_step_;  // the step cursor's description last announced
  FirstHint hint_;
  bool hint_check_queued_ = false;
};

// Whether a key press belongs to an open menu rather than to the shortcuts: letters, digits
// and punctuation without Ctrl, while the popup has the keyboard.
bool MenuTakesKey(int key, Qt::KeyboardModifiers modifiers);

}  // namespace zym::app

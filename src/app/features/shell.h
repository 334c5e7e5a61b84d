// What the features ask of the windows: the Shell. The Qt editor implements it over its
// widgets (QtShell); the headless tests record the calls. UI thread.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/recent_files.h"
#include "core/song_data.h"
#include "view/mouse_editing.h"
#include "view/score_view.h"

namespace zym::app {

class Shell {
 public:
  virtual ~Shell() = default;
  // Menus: an item grayed or enabled, every top-level menu on or off (playback), the recent
  // entries rewritten.
  virtual void SetGrayed(int command, bool grayed) = 0;
  virtual void SetMenusEnabled(bool enabled) = 0;
  virtual void ShowRecent(const RecentFileList& recent) = 0;
  // The InfoLine (menu help, the zoom level): on the edit toolbar while it is shown, else on
  // the main window's status line.
  virtual void ShowInfo(const std::string& text) = 0;
  // The edit toolbar: its message line, its three indicators (empty text for a preference that
  // is off), and the window shown without activation or hidden.
  virtual void ShowMessageLine(const std::string& text) = 0;
  virtual void ShowIndicators(std::string_view current, std::string_view grid,
                              std::string_view drag) = 0;
  virtual void ShowEditToolbar(bool shown) = 0;
  // Copies the back surface to the screen over the given part of the score.
  virtual void RepaintScore(int32_t x, int32_t y, int32_t w, int32_t h) = 0;
  // The main window becomes active with the keyboard on the score.
  virtual void FocusScore() = 0;
  virtual void RaiseMainWindow() = 0;
  virtual void SetAcceptDrops(bool accept) = 0;
  // The player bar's measure field as it reads now, and the bar on or off (off while a
  // modal dialog is open).
  virtual std::string PlayerMeasureText() const = 0;
  virtual void SetPlayerBarEnabled(bool enabled) = 0;
  // The track bar and the edit toolbar on or off (off while a song dialog is open).
  virtual void SetToolWindowsEnabled(bool enabled) = 0;
  // The tool windows' button pictures from a theme folder (empty: the built-in ones).
  virtual void LoadToolWindowPictures(const std::string& theme_path) = 0;
  // Opens a folder in the desktop's file manager; false when none could be asked.
  virtual bool OpenFolder(const std::string& path) = 0;
  // The help window: made the first time, then shown again without taking the keyboard.
  virtual void ShowHelpWindow() = 0;
  // The player bar's measure and step fields; the track bar's wait box.
  virtual void ShowPlayerPosition(int32_t measure, int32_t step) = 0;
  virtual void ShowWait(int wait) = 0;
  // The track bar: the current track's name and the sixteen mute boxes.
  virtual void ShowTrackName(char name) = 0;
  virtual void ShowMuteBoxes(const std::array<bool, kTrackCount>& ticked) = 0;
  // The title bar, and a menu item's check mark.
  virtual void ShowTitle(const std::string& title) = 0;
  virtual void SetChecked(int command, bool checked) = 0;
  // Scroll bars of the score.
  virtual void SetScrollRange(ScrollBarKind bar, int32_t max, int32_t page) = 0;
  virtual void SetScrollPosition(ScrollBarKind bar, int32_t pos) = 0;
  // The display-rate timer that follows playback.
  virtual void SetPlaybackTimer(bool running) = 0;
  // The pointer over the score and the keys only the present moment knows (Alt, the menu key,
  // Tab), for the mouse handlers and the keys that stand for a press.
  virtual PointerState ReadPointer() const = 0;
};

}  // namespace zym::app

// A Shell for headless tests of the editor's features: records the calls that say what the
// user would see change, as short strings ("info ...", "repaint", "pictures /t/a", "help"),
// and the player bar and tool windows switched on and off apart from them, in their order;
// the other calls do nothing.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "app/features/edit_gate.h"
#include "app/features/shell.h"

namespace zym::app {

class RecordingShell : public Shell {
 public:
  std::vector<std::string> calls;
  std::vector<std::string> windows;  // "player off", "tools off", ...
  bool player_enabled = true;
  bool tools_enabled = true;
  bool open_folder_works = true;
  std::string info;  // the InfoLine's last text

  bool Saw(const std::string& call) const {
    return std::find(calls.begin(), calls.end(), call) != calls.end();
  }

  void SetGrayed(int command, bool grayed) override {
    calls.push_back((grayed ? "gray " : "enable ") + std::to_string(command));
  }
  void SetMenusEnabled(bool) override {}
  void ShowRecent(const RecentFileList&) override {}
  void ShowInfo(const std::string& text) override {
    info = text;
    calls.push_back("info " + text);
  }
  void ShowMessageLine(const std::string&) override {}
  void ShowIndicators(std::string_view, std::string_view, std::string_view) override {}
  void ShowEditToolbar(bool) override {}
  void RepaintScore(int32_t, int32_t, int32_t, int32_t) override { calls.push_back("repaint"); }
  void FocusScore() override {}
  void RaiseMainWindow() override {}
  void SetAcceptDrops(bool) override {}
  std::string PlayerMeasureText() const override { return "0"; }
  void SetPlayerBarEnabled(bool on) override {
    player_enabled = on;
    windows.push_back(on ? "player on" : "player off");
  }
  void SetToolWindowsEnabled(bool on) override {
    tools_enabled = on;
    windows.push_back(on ? "tools on" : "tools off");
  }
  void LoadToolWindowPictures(const std::string& theme_path) override {
    calls.push_back("pictures " + theme_path);
  }
  bool OpenFolder(const std::string& path) override {
    calls.push_back("open " + path);
    return open_folder_works;
  }
  void ShowHelpWindow() override { calls.push_back("help"); }
  void ShowPlayerPosition(int32_t measure, int32_t step) override {
    calls.push_back("position " + std::to_string(measure) + " " + std::to_string(step));
  }
  void ShowWait(int wait) override { calls.push_back("wait " + std::to_string(wait)); }
  void ShowTrackName(char) override {}
  void ShowMuteBoxes(const std::array<bool, kTrackCount>&) override {}
  void ShowTitle(const std::string&) override {}
  void SetChecked(int, bool) override {}
  void SetScrollRange(ScrollBarKind, int32_t, int32_t) override {}
  void SetScrollPosition(ScrollBarKind, int32_t) override {}
  void SetPlaybackTimer(bool) override {}
  PointerState ReadPointer() const override { return {}; }
};

// An EditGate that answers as the test sets it and counts the redraws.
class ScriptedGate : public EditGate {
 public:
  bool playing = false;
  bool may_edit = true;
  int redraws = 0;
  bool Playing() const override { return playing; }
  bool MayEditNow() const override { return may_edit; }
  void Redraw() override { ++redraws; }
};

}  // namespace zym::app

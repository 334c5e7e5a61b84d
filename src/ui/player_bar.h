// The player bar: a small captionless tool window with Start, the four view moves, Play and
// Stop, and the play position as measure and step. The buttons only report their command
// numbers; the editor decides what they do. UI thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "ui/player_bar_ids.h"
#include "ui/tool_window.h"

class QLineEdit;
class QPushButton;

namespace zym::ui {

class PlayerBar : public ToolWindow {
 public:
  using CommandSink = std::function<void(int command)>;
  PlayerBar(QWidget* owner, CommandSink sink);

  // The seven button pictures, from the theme folder when one is chosen (empty: built in).
  void LoadButtonPictures(const std::string& theme_path);
  void ShowPosition(int32_t measure, int32_t step);
  QString MeasureText() const;
  QString StepText() const;
  QPushButton* Button(int id) const;

 private:
  QPushButton* AddButton(int id, const char* text, int x, int w);
  QLineEdit* AddField(int id, int x, int w);

  CommandSink sink_;
  QLineEdit* measure_ = nullptr;
  QLineEdit* step_ = nullptr;
};

}  // namespace zym::ui

// The player bar: a small captionless tool window with Start, the four view moves, Play and
// Stop, and the play position as measure and step. The buttons only report their command
// numbers; the editor decides what they do. UI thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include <QPoint>
#include <QWidget>

class QLineEdit;
class QPushButton;

namespace zym::ui {

// The bar's command numbers, which are also its controls' ids (objectName).
inline constexpr int kPlayerStart = 1017;
inline constexpr int kPlayerMeasureBack = 1041;
inline constexpr int kPlayerStepBack = 1215;
inline constexpr int kPlayerStepForward = 1216;
inline constexpr int kPlayerMeasureForward = 1044;
inline constexpr int kPlayerPlay = 1002;
inline constexpr int kPlayerStop = 1003;
inline constexpr int kPlayerMeasureField = 1006;
inline constexpr int kPlayerStepField = 1005;

class PlayerBar : public QWidget {
 public:
  using CommandSink = std::function<void(int command)>;
  PlayerBar(QWidget* owner, CommandSink sink);

  // The seven button pictures, from the theme folder when one is chosen (empty: built in).
  void LoadButtonPictures(const std::string& theme_path);
  void ShowPosition(int32_t measure, int32_t step);
  QString MeasureText() const;
  QString StepText() const;
  QPushButton* Button(int id) const;

 protected:
  void closeEvent(QCloseEvent* event) override;  // the bar stays
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QPushButton* AddButton(int id, const char* text, int x, int w);
  QLineEdit* AddField(int id, int x, int w);

  CommandSink sink_;
  QLineEdit* measure_ = nullptr;
  QLineEdit* step_ = nullptr;
  bool dragging_ = false;
  QPoint drag_offset_;
};

}  // namespace zym::ui

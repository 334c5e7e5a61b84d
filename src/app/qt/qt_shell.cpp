#include "app/qt/qt_shell.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>

#include "app/qt/command_menu.h"
#include "app/qt/main_window.h"
#include "ui/player_bar.h"
#include "ui/track_bar.h"

namespace zym::app {

bool MenuTakesKey(int key, Qt::KeyboardModifiers modifiers) {
  if (modifiers & (Qt::ControlModifier | Qt::MetaModifier)) return false;
  // Printable keys: what a menu's mnemonics and the recent files' digits are made of.
  return key >= Qt::Key_Space && key <= Qt::Key_AsciiTilde;
}

QtShell::QtShell(MainWindow& window, CommandMenu& menu, ui::PlayerBar& player,
                 ui::TrackBar& track_bar, QTimer& playback_timer)
    : window_(window), menu_(menu), player_(player), track_bar_(track_bar), timer_(playback_timer) {
  qApp->installEventFilter(this);
}

QtShell::~QtShell() {
  if (qApp) qApp->removeEventFilter(this);
}

bool QtShell::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type == QEvent::KeyPress || type == QEvent::KeyRelease) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (!key->isAutoRepeat()) {
      const bool down = type == QEvent::KeyPress;
      if (key->key() == Qt::Key_Menu) menu_key_down_ = down;
      if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) tab_down_ = down;
    }
  } else if (type == QEvent::ShortcutOverride && qobject_cast<QMenu*>(watched)) {
    // An open menu has the keyboard: its mnemonics, not the track keys or the piano.
    const auto* key = static_cast<QKeyEvent*>(event);
    if (MenuTakesKey(key->key(), key->modifiers())) event->accept();
  } else if (type == QEvent::ApplicationStateChange || type == QEvent::WindowDeactivate) {
    // A key released in another program never reaches us.
    if (watched == &window_) menu_key_down_ = tab_down_ = false;
  }
  return false;
}

void QtShell::SetGrayed(int command, bool grayed) {
  menu_.SetGrayed(command, grayed);
}
void QtShell::SetMenusEnabled(bool enabled) {
  menu_.SetMenusEnabled(enabled);
}
void QtShell::ShowRecent(const RecentFileList& recent) {
  menu_.ShowRecent(recent);
}
void QtShell::ShowInfo(const std::string& text) {
  window_.SetInfoLine(QString::fromStdString(text));
}
void QtShell::RepaintScore(int32_t x, int32_t y, int32_t w, int32_t h) {
  window_.Score()->update(x, y, w, h);
}
void QtShell::FocusScore() {
  window_.activateWindow();
  window_.Score()->setFocus();
}
void QtShell::RaiseMainWindow() {
  window_.raise();
  window_.activateWindow();
}
void QtShell::SetAcceptDrops(bool accept) {
  window_.setAcceptDrops(accept);
}
void QtShell::ShowPlayerPosition(int32_t measure, int32_t step) {
  player_.ShowPosition(measure, step);
}
void QtShell::ShowWait(int wait) {
  track_bar_.ShowWait(wait);
}
void QtShell::ShowTrackName(char name) {
  track_bar_.ShowTrackName(name);
}
void QtShell::ShowMuteBoxes(const std::array<bool, kTrackCount>& ticked) {
  track_bar_.SetMuteBoxes(ticked);
}
void QtShell::ShowTitle(const std::string& title) {
  window_.setWindowTitle(QString::fromStdString(title));
}
void QtShell::SetChecked(int command, bool checked) {
  menu_.SetChecked(command, checked);
}
void QtShell::SetScrollRange(ScrollBarKind bar, int32_t max, int32_t page) {
  window_.SetScrollRange(bar, max, page);
}
void QtShell::SetScrollPosition(ScrollBarKind bar, int32_t pos) {
  window_.SetScrollPosition(bar, pos);
}
void QtShell::SetPlaybackTimer(bool running) {
  if (running) {
    timer_.start();
  } else {
    timer_.stop();
  }
}

PointerState QtShell::ReadPointer() const {
  const QPoint at =
      event_pointer_ ? *event_pointer_ : window_.Score()->mapFromGlobal(QCursor::pos());
  PointerState p;
  p.x = at.x();
  p.y = at.y();
  p.alt = event_pointer_ ? event_alt_
                         : (QGuiApplication::queryKeyboardModifiers() & Qt::AltModifier) != 0;
  p.menu_key = menu_key_down_;
  p.tab = tab_down_;
  return p;
}

}  // namespace zym::app

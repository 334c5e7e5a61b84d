#include "app/qt/qt_shell.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>
#include <QUrl>
#include <cstring>

#include "app/features/control_texts.h"
#include "app/features/step_input.h"
#include "app/qt/command_menu.h"
#include "app/qt/main_window.h"
#include "ui/edit_toolbar.h"
#include "ui/player_bar.h"
#include "ui/track_bar.h"

namespace zym::app {

// Shift and Alt make no difference: 5 and Alt+F belong to the menu, Ctrl+S and F5 do not.
bool MenuTakesKey(int key, Qt::KeyboardModifiers modifiers) {
  if (modifiers & (Qt::ControlModifier | Qt::MetaModifier)) return false;
  // Printable keys: what a menu's mnemonics and the recent files' digits are made of.
  return key >= Qt::Key_Space && key <= Qt::Key_AsciiTilde;
}

QtShell::QtShell(MainWindow& window, CommandMenu& menu, ui::PlayerBar& player,
                 ui::TrackBar& track_bar, ui::EditToolbar& edit_toolbar, QTimer& playback_timer)
    : window_(window),
      menu_(menu),
      player_(player),
      track_bar_(track_bar),
      edit_toolbar_(edit_toolbar),
      timer_(playback_timer) {
  // Installed on the application, so keys are seen whichever widget or window has the focus.
  qApp->installEventFilter(this);
}

QtShell::~QtShell() {
  // qApp is null once the application object is gone.
  if (qApp) qApp->removeEventFilter(this);
}

// The action of the main window whose key is this keypad key, or nullptr.
QAction* QtShell::KeypadAction(const QKeyEvent& key) const {
  if (!(key.modifiers() & Qt::KeypadModifier)) return nullptr;
  // The keypad flag is part of the sequence, so keypad 2 equals only a shortcut that carries the
  // flag too, not plain 2. The first match wins, enabled or not.
  const QKeySequence pressed(key.keyCombination());
  for (QAction* action : window_.actions())
    for (const QKeySequence& shortcut : action->shortcuts())
      if (shortcut == pressed) return action;
  return nullptr;
}

bool QtShell::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick)
    last_press_was_key_ = false;
  if (type == QEvent::ShortcutOverride && watched->isWidgetType()) {
    // In a tool window reached by F6, the keys that work its controls are the controls'.
    const auto& key = *static_cast<QKeyEvent*>(event);
    ui::ToolWindow* keyboard_window = KeyboardToolWindow();
    if (keyboard_window && static_cast<QWidget*>(watched)->window() == keyboard_window &&
        key.modifiers() == Qt::NoModifier &&
        (key.key() == Qt::Key_Space || key.key() == Qt::Key_Tab || key.key() == Qt::Key_Escape ||
         key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter)) {
      event->accept();
      return true;
    }
  }
  if (type == QEvent::KeyPress && watched->isWidgetType()) {
    last_press_was_key_ = true;
    const auto& key = *static_cast<QKeyEvent*>(event);
    const Qt::KeyboardModifiers mods = key.modifiers() & ~Qt::KeypadModifier;
    // F6 and Esc move the keyboard between the windows, unless a dialog or a menu has it.
    const bool free = !QApplication::activeModalWidget() && !QApplication::activePopupWidget();
    if (free && key.key() == Qt::Key_F6 && (mods == Qt::NoModifier || mods == Qt::ShiftModifier)) {
      if (!key.isAutoRepeat()) CycleKeyboard(mods == Qt::NoModifier);
      return true;
    }
    ui::ToolWindow* keyboard_window = KeyboardToolWindow();
    if (free && keyboard_window && key.key() == Qt::Key_Escape && mods == Qt::NoModifier &&
        static_cast<QWidget*>(watched)->window() == keyboard_window) {
      keyboard_window->LeaveKeyboard();
      window_.activateWindow();
      window_.Score()->setFocus(Qt::OtherFocusReason);
      return true;
    }
  }
  // Keypad keys are matched here, by the whole key with its keypad flag: X11's shortcut
  // matching drops the flag, and keypad 2 would be the track key 2.
  if ((type == QEvent::ShortcutOverride || type == QEvent::KeyPress) &&
      !qobject_cast<QMenu*>(watched) && watched->isWidgetType()) {
    const auto& key = *static_cast<QKeyEvent*>(event);
    if (QAction* action = KeypadAction(key)) {
      event->accept();
      if (type == QEvent::KeyPress && action->isEnabled() &&
          (!key.isAutoRepeat() || action->autoRepeat()))
        action->trigger();
      return true;
    }
  }
  if (type == QEvent::KeyPress || type == QEvent::KeyRelease) {
    const auto* key = static_cast<QKeyEvent*>(event);
    if (!key->isAutoRepeat()) {
      const bool down = type == QEvent::KeyPress;
      if (key->key() == Qt::Key_Menu) menu_key_down_ = down;
      if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) tab_down_ = down;
    }
  } else if (type == QEvent::ShortcutOverride &&
             (qobject_cast<QMenu*>(watched) ||
              qobject_cast<QMenu*>(QApplication::activePopupWidget()))) {
    // An open menu has the keyboard: its mnemonics, not the track keys or the piano. A key
    // the menu has no item for goes on to the menu bar, and from there it would be matched
    // as a shortcut of the main window.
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
namespace {

QString Text(std::string_view s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

}  // namespace

void QtShell::ShowInfo(const std::string& text) {
  if (edit_toolbar_.isVisible()) {
    edit_toolbar_.ShowInfoLine(Text(text));
  } else {
    window_.SetInfoLine(Text(text));
  }
}
QString QtShell::InfoLineText() const {
  return edit_toolbar_.isVisible() ? edit_toolbar_.InfoLineText() : window_.InfoLine();
}
void QtShell::ShowMessageLine(const std::string& text) {
  edit_toolbar_.ShowMessageLine(Text(text));
}
void QtShell::ShowIndicators(std::string_view current, std::string_view grid,
                             std::string_view drag) {
  edit_toolbar_.ShowIndicators(Text(current), Text(grid), Text(drag));
}
void QtShell::ShowEditToolbar(bool shown) {
  edit_toolbar_.setVisible(shown);
}
void QtShell::RepaintScore(int32_t x, int32_t y, int32_t w, int32_t h) {
  window_.Score()->update(x, y, w, h);
  RefreshHint();
  RefreshScoreDescription();
}
void QtShell::FocusScore() {
  // A tool window reached by F6 keeps the keyboard while its controls are worked from it; a
  // click there gives the keyboard back to the main window as always.
  if (last_press_was_key_ && KeyboardToolWindow()) return;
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
std::string QtShell::PlayerMeasureText() const {
  return player_.MeasureText().toStdString();
}
void QtShell::SetPlayerBarEnabled(bool enabled) {
  player_.setEnabled(enabled);
}
void QtShell::SetToolWindowsEnabled(bool enabled) {
  track_bar_.setEnabled(enabled);
  edit_toolbar_.setEnabled(enabled);
}
void QtShell::LoadToolWindowPictures(const std::string& theme_path) {
  player_.LoadButtonPictures(theme_path);
  track_bar_.LoadButtonPictures(theme_path);
}
bool QtShell::OpenFolder(const std::string& path) {
  // The desktop's own handler for a folder, never a shell command line.
  return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
}
void QtShell::ShowHelpWindow() {
  if (!help_ && make_help_) help_ = make_help_();
  if (!help_) return;
  help_->setAttribute(Qt::WA_ShowWithoutActivating);
  help_->show();
}
void QtShell::ShowPlayerPosition(int32_t measure, int32_t step) {
  player_.ShowPosition(measure, step);
  RefreshScoreDescription();
}
void QtShell::ShowWait(int wait) {
  track_bar_.ShowWait(wait);
}
void QtShell::ShowTrackName(char name) {
  track_bar_.ShowTrackName(name);
  const char* at = std::strchr(kTrackNames, name);
  if (name != '\0' && at) Announce(TrackAnnouncement(static_cast<int>(at - kTrackNames)));
  RefreshScoreDescription();
}
void QtShell::ShowMuteBoxes(const std::array<bool, kTrackCount>& ticked) {
  track_bar_.SetMuteBoxes(ticked);
}
void QtShell::ShowTitle(const std::string& title) {
  window_.setWindowTitle(QString::fromStdString(title));
  RefreshHint();
}
void QtShell::SetChecked(int command, bool checked) {
  menu_.SetChecked(command, checked);
}
void QtShell::SetScrollRange(ScrollBarKind bar, int32_t max, int32_t page) {
  window_.SetScrollRange(bar, max, page);
}
void QtShell::SetScrollPosition(ScrollBarKind bar, int32_t pos) {
  window_.SetScrollPosition(bar, pos);
  RefreshScoreDescription();
}
void QtShell::SetPlaybackTimer(bool running) {
  if (running) {
    timer_.start();
  } else {
    timer_.stop();
  }
  RefreshScoreDescription();  // the measure heard comes or goes
}

PointerState QtShell::ReadPointer() const {
  // An event's position is used as it is, so it has to be in score coordinates; the cursor's is
  // mapped to them. With the score's corner at (100, 50) on the screen, a cursor at (130, 70)
  // reads as (30, 20).
  const QPoint at =
      event_pointer_ ? *event_pointer_ : window_.Score()->mapFromGlobal(QCursor::pos());
  PointerState p;
  p.x = at.x();
  p.y = at.y();
  // Without an event the keyboard is asked for its present state, as Alt may have changed since
  // the last event Qt handled.
  p.alt = event_pointer_ ? event_alt_
                         : (QGuiApplication::queryKeyboardModifiers() & Qt::AltModifier) != 0;
  p.menu_key = menu_key_down_;
  p.tab = tab_down_;
  return p;
}

// --- accessibility ---

void QtShell::Watch(const SongData& song, const AppState& state, const ScoreView& view,
                    std::function<bool()> playing) {
  song_ = &song;
  state_ = &state;
  view_ = &view;
  playing_ = std::move(playing);
  window_.Score()->setAccessibleName(Text(ScoreName()));
  RefreshHint();
  RefreshScoreDescription();
}

void QtShell::RefreshHint() {
  if (!song_ || !state_ || !song_->HasPools()) return;
  // Once more when the present change is done: a note may land after its repaint is asked.
  if (!hint_check_queued_) {
    hint_check_queued_ = true;
    QTimer::singleShot(0, this, [this] {
      hint_check_queued_ = false;
      if (hint_.Update(*song_, state_->untitled, state_->modified))
        window_.ShowHint(hint_.Shown() ? Text(FirstHint::Text()) : QString());
    });
  }
  if (hint_.Update(*song_, state_->untitled, state_->modified))
    window_.ShowHint(hint_.Shown() ? Text(FirstHint::Text()) : QString());
}

void QtShell::RefreshScoreDescription() {
  if (!song_ || !view_) return;
  ScoreState score;
  score.track = song_->current_track;
  score.left_step = view_->left_step;
  score.measure_steps = view_->MeasureSteps();
  score.note_width = view_->note_width;
  score.playing = playing_ && playing_();
  if (score.playing) score.played_measure = player_.MeasureText().toInt();
  if (step_ && step_->On()) score.step_cursor = DescribeStep(*song_, score.track, step_->Cursor());
  // A cursor that moved, or a note written or removed under it, is news.
  if (score.step_cursor != told_step_) {
    told_step_ = score.step_cursor;
    Announce(told_step_);
  }
  const QString description = Text(DescribeScore(score));
  // Set only when it changed: each change is an event a screen reader is sent.
  if (window_.Score()->accessibleDescription() != description)
    window_.Score()->setAccessibleDescription(description);
}

void QtShell::Announce(const std::string& news) {
  if (news.empty()) return;
  ui::ScoreWidget* score = window_.Score();
  const QString name = Text(ScoreName() + ", " + news);
  if (score->accessibleName() != name) {
    score->setAccessibleName(name);  // which sends the change
    return;
  }
  // The same news again (a key played twice) is still news.
  QAccessibleEvent event(score, QAccessible::NameChanged);
  QAccessible::updateAccessibility(&event);
}

std::array<ui::ToolWindow*, 3> QtShell::ToolWindows() const {
  return {&player_, &track_bar_, &edit_toolbar_};
}

ui::ToolWindow* QtShell::KeyboardToolWindow() const {
  for (ui::ToolWindow* w : ToolWindows())
    if (w->KeyboardMode()) return w;
  return nullptr;
}

void QtShell::CycleKeyboard(bool forward) {
  // nullptr stands for the main window.
  const std::array<ui::ToolWindow*, 3> tools = ToolWindows();
  ui::ToolWindow* const stops[] = {nullptr, tools[0], tools[1], tools[2]};
  constexpr int kStops = 4;
  ui::ToolWindow* const now = KeyboardToolWindow();
  int at = 0;
  for (int i = 0; i < kStops; ++i)
    if (stops[i] == now) at = i;
  for (int n = 1; n <= kStops; ++n) {
    ui::ToolWindow* const next = stops[(at + (forward ? n : kStops - n)) % kStops];
    if (next && (!next->isVisible() || !next->isEnabled())) continue;  // hidden or disabled
    if (now) now->LeaveKeyboard();
    if (next) {
      next->EnterKeyboard();
    } else {
      window_.activateWindow();
      window_.Score()->setFocus(Qt::OtherFocusReason);
    }
    return;
  }
}

}  // namespace zym::app

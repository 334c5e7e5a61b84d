/*
 * Lays out the score, its scroll bars and the status line, and passes closing, scrolling and
 * dropped files to the host. Scrolling makes a round trip: a bar reports the user's action, the
 * host decides, and the position last given to SetScrollPosition is what the thumb returns to. The
 * bars therefore show the view's state and do not hold it.
 */
#include "app/qt/main_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QScrollBar>
#include <QStatusBar>
#include <QUrl>

#include "core/own_texts.h"

namespace zym::app {

MainWindow::MainWindow(ScorePicture& picture, ui::ScoreInput& input, MainWindowHost& host)
    : host_(host) {
  setObjectName("ZymbalaMain");
  setWindowTitle("Zymbala 3");
  // The smallest size the user can drag the window to.
  setMinimumSize(420, 480);
  auto* central = new QWidget(this);
  auto* grid = new QGridLayout(central);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(0);
  score_ = new ui::ScoreWidget(picture, input, central);
  hbar_ = MakeBar(ScrollBarKind::kHorizontal);
  vbar_ = MakeBar(ScrollBarKind::kVertical);
  grid->addWidget(score_, 0, 0);
  grid->addWidget(vbar_, 0, 1);
  grid->addWidget(hbar_, 1, 0);
  setCentralWidget(central);
  info_ = new QLabel(this);
  info_->setObjectName("InfoLine");
  statusBar()->addWidget(info_, 1);
  hint_ = new QLabel(this);
  hint_->setObjectName("FirstHint");
  // The hint never widens the window; cut by a narrow one, its tooltip still shows it whole.
  // It takes nearly all the room the InfoLine's text leaves (the InfoLine never shrinks
  // below its text), as the InfoLine is mostly empty while the hint shows.
  hint_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  hint_->hide();
  constexpr int kHintStretch = 100;
  statusBar()->addWidget(hint_, kHintStretch);
  pointer_place_ = new QLabel(this);
  pointer_place_->setObjectName("PointerPlace");
  statusBar()->addPermanentWidget(pointer_place_);
  // F10 opens the menu bar, as on every Linux desktop.
  auto* menu_key = new QAction(this);
  menu_key->setObjectName("OpenMenuBar");
  menu_key->setShortcut(QKeySequence(Qt::Key_F10));
  // The action is in no menu, so it must be added to the window itself for its shortcut to work.
  addAction(menu_key);
  connect(menu_key, &QAction::triggered, this, [this] {
    const QList<QAction*> menus = menuBar()->actions();
    for (QAction* menu : menus)
      if (menu->isVisible() && menu->isEnabled() && menu->menu()) {
        menuBar()->setActiveAction(menu);
        return;
      }
  });
  setAcceptDrops(true);
  score_->setFocus();
}

QScrollBar* MainWindow::MakeBar(ScrollBarKind kind) {
  const bool horizontal = kind == ScrollBarKind::kHorizontal;
  auto* bar = new QScrollBar(horizontal ? Qt::Horizontal : Qt::Vertical, this);
  bar->setObjectName(horizontal ? "hscroll" : "vscroll");
  const std::string_view name =
      OwnTextOf(horizontal ? OwnText::kStepScrollBar : OwnText::kKeyScrollBar);
  bar->setAccessibleName(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
  // A click on a bar leaves the keyboard focus where it was, so keys keep going to the score.
  bar->setFocusPolicy(Qt::NoFocus);
  bar->setSingleStep(1);
  // actionTriggered comes after the slider position has changed but before the value follows it,
  // which leaves room here to replace the position.
  connect(bar, &QAbstractSlider::actionTriggered, this, [this, bar, kind](int action) {
    int view_action = -1;
    switch (action) {
      case QAbstractSlider::SliderSingleStepAdd:
        view_action = kLineForward;
        break;
      case QAbstractSlider::SliderSingleStepSub:
        view_action = kLineBack;
        break;
      case QAbstractSlider::SliderPageStepAdd:
        view_action = kPageForward;
        break;
      case QAbstractSlider::SliderPageStepSub:
        view_action = kPageBack;
        break;
      case QAbstractSlider::SliderMove:
        view_action = kThumbTrack;
        break;
      // Other actions, such as a jump to either end, are not passed on; the thumb just goes back
      // to the stored position.
      default:
        break;
    }
    // The host may call SetScrollPosition during this call, so the stored position is read only
    // afterwards.
    if (view_action >= 0) host_.Scrolled(kind, view_action, bar->sliderPosition());
    // The view decides where the thumb goes; the slider's own step is replaced by it.
    bar->setSliderPosition(kind == ScrollBarKind::kHorizontal ? hpos_ : vpos_);
  });
  return bar;
}

QScrollBar* MainWindow::Bar(ScrollBarKind kind) const {
  return kind == ScrollBarKind::kHorizontal ? hbar_ : vbar_;
}

// With max 100 and page 20 the thumb runs from 0 to 81, where the last page shows 81 to 100. With
// max 10 and page 20 the sum is negative, so the range becomes 0 to 0 and the bar cannot move.
void MainWindow::SetScrollRange(ScrollBarKind kind, int32_t max, int32_t page) {
  QScrollBar* bar = Bar(kind);
  const QSignalBlocker block(bar);
  // A range of 0..max with a page of `page` leaves the thumb 0..max - page + 1.
  bar->setRange(0, std::max(0, max - page + 1));
  bar->setPageStep(std::max(1, page));
}

// Keeps the position as given, while the bar limits its own value to its range. Set the range
// first when both change, or the old range may cut the new value.
void MainWindow::SetScrollPosition(ScrollBarKind kind, int32_t pos) {
  (kind == ScrollBarKind::kHorizontal ? hpos_ : vpos_) = pos;
  QScrollBar* bar = Bar(kind);
  // A move made by the program must not be signalled as a change of the bar.
  const QSignalBlocker block(bar);
  bar->setValue(pos);
}

void MainWindow::SetInfoLine(const QString& text) {
  info_->setText(text);
}

QString MainWindow::InfoLine() const {
  return info_->text();
}

void MainWindow::ShowHint(const QString& text) {
  hint_->setText(text);
  hint_->setToolTip(text);
  hint_->setVisible(!text.isEmpty());
}

QString MainWindow::Hint() const {
  // isHidden tells whether the label itself was hidden, so a hint set before the window is shown
  // is still returned.
  return hint_->isHidden() ? QString() : hint_->text();
}

void MainWindow::ShowPointerPlace(const QString& text) {
  if (pointer_place_->text() != text) pointer_place_->setText(text);
}

QString MainWindow::PointerPlace() const {
  return pointer_place_->text();
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // closing_ is tested first, so after AllowClose the host is not asked again.
  if (closing_ || host_.CloseRequested()) {
    event->accept();
  } else {
    event->ignore();
  }
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
  // Qt sends the drop only if the drag was accepted here. Links to web pages pass this test too;
  // dropEvent sorts them out.
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
  std::vector<std::string> paths;
  for (const QUrl& url : event->mimeData()->urls())
    if (url.isLocalFile()) paths.push_back(url.toLocalFile().toStdString());
  // In a mixed drop only the local files are kept; with none, the host hears nothing.
  if (paths.empty()) return;
  event->acceptProposedAction();
  host_.FilesDropped(paths);
}

}  // namespace zym::app

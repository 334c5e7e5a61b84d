/*
 * Runs a piece of work once, around a widget's first paint, through an event filter that removes
 * itself when that paint arrives. The hook is a child of the widget, so it goes with a widget that
 * is never painted.
 */
#include "app/qt/first_paint.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace zym::app {

namespace {

class FirstPaintHook final : public QObject {
 public:
  // `before`: the work runs as the paint begins, else once it is done.
  FirstPaintHook(QWidget* widget, std::function<void()> work, bool before)
      : QObject(widget), work_(std::move(work)), before_(before) {
    widget->installEventFilter(this);
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      watched->removeEventFilter(this);
      if (before_) {
        work_();
        deleteLater();
        return QObject::eventFilter(watched, event);
      }
      // The filter runs before the widget draws, so a zero timer puts the work off until the paint
      // has returned.
      QTimer::singleShot(0, this, [this] {
        work_();
        deleteLater();
      });
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> work_;
  bool before_;
};

}  // namespace

void AfterFirstPaint(QWidget* widget, std::function<void()> work) {
  new FirstPaintHook(widget, std::move(work), false);
}

void BeforeFirstPaint(QWidget* widget, std::function<void()> work) {
  new FirstPaintHook(widget, std::move(work), true);
}

}  // namespace zym::app

#include "app/qt/first_paint.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace zym::app {

namespace {

class FirstPaintHook final : public QObject {
 public:
  FirstPaintHook(QWidget* widget, std::function<void()> work)
      : QObject(widget), work_(std::move(work)) {
    widget->installEventFilter(this);
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      watched->removeEventFilter(this);
      QTimer::singleShot(0, this, [this] {
        work_();
        deleteLater();
      });
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> work_;
};

}  // namespace

void AfterFirstPaint(QWidget* widget, std::function<void()> work) {
  new FirstPaintHook(widget, std::move(work));
}

}  // namespace zym::app

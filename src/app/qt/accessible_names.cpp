/*
 * Walks the text table for one kind of tool window and labels the child widgets found by id; ids
 * without a widget are skipped, and empty tooltips change nothing.
 */
#include "app/qt/accessible_names.h"

#include <QString>
#include <QWidget>

namespace zym::app {

void NameToolWindowControls(QWidget& window, ToolWindowKind kind) {
  window.setAccessibleName(QString::fromStdString(ToolWindowName(kind)));
  for (const ControlText& text : ToolWindowTexts(kind)) {
    auto* control = window.findChild<QWidget*>(QString::number(text.id));
    if (!control) continue;
    control->setAccessibleName(QString::fromStdString(text.name));
    if (!text.tooltip.empty()) control->setToolTip(QString::fromStdString(text.tooltip));
  }
}

}  // namespace zym::app

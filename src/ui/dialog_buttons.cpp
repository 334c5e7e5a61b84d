#include "ui/dialog_buttons.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QWidget>
#include <string>

#include "core/song_types.h"

namespace zym::ui {

QPushButton* AddOkButtons(QDialog* dialog, QHBoxLayout* row, std::function<void()> on_ok,
                          CancelButton cancel) {
  auto* ok = new QPushButton("OK", dialog);
  ok->setObjectName("1");
  ok->setDefault(true);
  QObject::connect(ok, &QPushButton::clicked, dialog, [on_ok = std::move(on_ok)] { on_ok(); });
  row->addWidget(ok);
  if (cancel == CancelButton::kShown) {
    auto* button = new QPushButton("Cancel", dialog);
    button->setObjectName("2");
    button->setAutoDefault(false);
    QObject::connect(button, &QPushButton::clicked, dialog, &QDialog::reject);
    row->addWidget(button);
  }
  return ok;
}

QPushButton* AddOkRow(QDialog* dialog, QBoxLayout* layout, std::function<void()> on_ok,
                      CancelButton cancel) {
  auto* row = new QHBoxLayout;
  row->addStretch();
  QPushButton* ok = AddOkButtons(dialog, row, std::move(on_ok), cancel);
  layout->addLayout(row);
  return ok;
}

QString TrackControlName(OwnText text, int track) {
  const std::string name(1, TrackName(track));
  return QString::fromStdString(FillOwnText(text, {name}));
}

void ChainTabOrder(const std::vector<QWidget*>& order) {
  for (size_t i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}

}  // namespace zym::ui

/*
 * Builds a dialog's closing buttons, names and orders controls for keyboard use, and widens
 * controls whose text would be cut. AddOkRow makes the row and leaves its buttons to AddOkButtons.
 * LeaveRoomForDrawnTexts hands texts to Widen, which sets DrawnTextWidth against Qt's own measure
 * and adds the difference to the minimum width. It reads the texts as they stand, so one set later
 * gets no extra room.
 */
#include "ui/dialog_buttons.h"

#include <QAbstractButton>
#include <QDialog>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <string>

#include "core/song_types.h"

namespace zym::ui {

QPushButton* AddOkButtons(QDialog* dialog, QHBoxLayout* row, std::function<void()> on_ok,
                          CancelButton cancel) {
  auto* ok = new QPushButton("OK", dialog);
  ok->setObjectName("1");
  ok->setDefault(true);
  // Nothing here closes the dialog: that is left to `on_ok`, which must not be empty when OK is
  // pressed.
  QObject::connect(ok, &QPushButton::clicked, dialog, [on_ok = std::move(on_ok)] { on_ok(); });
  row->addWidget(ok);
  if (cancel == CancelButton::kShown) {
    auto* button = new QPushButton("Cancel", dialog);
    button->setObjectName("2");
    // Focus on Cancel does not make it the default button, so OK keeps that role.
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

namespace {

// One line's drawn width: its parts before, at and after the mnemonic shaped apart, and the
// ink of its last glyph where that reaches past the advance, rounded up to whole pixels.
int DrawnLineWidth(const QFontMetricsF& metrics, const QString& line) {
  // "T&o" gives the plain text "To" with the mnemonic at 1, "A&&B" gives "A&B" with none, and an
  // ampersand at the end stays as it is.
  QString plain;
  qsizetype mnemonic = -1;
  for (qsizetype i = 0; i < line.size(); ++i) {
    if (line[i] == '&' && i + 1 < line.size()) {
      ++i;
      if (line[i] != '&' && mnemonic < 0) mnemonic = plain.size();
    }
    plain += line[i];
  }
  if (plain.isEmpty()) return 0;
  qreal width = metrics.horizontalAdvance(plain);
  if (mnemonic >= 0)
    width = metrics.horizontalAdvance(plain.left(mnemonic)) +
            metrics.horizontalAdvance(plain.mid(mnemonic, 1)) +
            metrics.horizontalAdvance(plain.mid(mnemonic + 1));
  const QString last = plain.right(1);
  // With a width of 20.3, a last glyph whose ink ends at 7.5 and advances by 7 adds 0.5, so the
  // line takes 21 pixels; ink that ends short of the advance takes nothing off.
  const qreal ink = metrics.boundingRect(last).right() - metrics.horizontalAdvance(last);
  return static_cast<int>(std::ceil(width + std::max<qreal>(0, ink)));
}

void Widen(QWidget* control, const QString& text) {
  if (text.isEmpty()) return;
  const QFontMetrics metrics = control->fontMetrics();
  // Drawn at 52 and measured at 50, a control with a minimum hint of 80 gets a minimum width of
  // 82.
  const int excess =
      DrawnTextWidth(metrics, text) - metrics.size(Qt::TextShowMnemonic, text).width();
  if (excess <= 0) return;
  control->setMinimumWidth(
      std::max(control->minimumWidth(), control->minimumSizeHint().width() + excess));
}

}  // namespace

int DrawnTextWidth(const QFontMetrics& metrics, const QString& text) {
  int width = 0;
  const QFontMetricsF exact(metrics);
  for (const QString& line : text.split('\n')) width = std::max(width, DrawnLineWidth(exact, line));
  return width;
}

void LeaveRoomForDrawnTexts(QWidget& root) {
  for (QLabel* label : root.findChildren<QLabel*>())
    if (label->pixmap().isNull() && !label->wordWrap()) Widen(label, label->text());
  for (QAbstractButton* button : root.findChildren<QAbstractButton*>())
    Widen(button, button->text());
  for (QGroupBox* group : root.findChildren<QGroupBox*>()) Widen(group, group->title());
}

}  // namespace zym::ui

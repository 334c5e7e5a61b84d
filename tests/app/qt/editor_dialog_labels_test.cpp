// Every dialog as the editor opens it, at the default font: each label, box, button and group
// title gets at least the room its text needs, so no text is cut off. With ZYM_DIALOG_SHOTS
// naming a folder, each dialog is also saved there as a picture, to look at.
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "dialog_cases.h"
#include "editor_fixture.h"

namespace zym::app::test {
namespace {

std::string Describe(const QWidget* w, const QString& text) {
  return w->metaObject()->className() + std::string(" \"") + text.toStdString() + "\" (" +
         w->objectName().toStdString() + ")";
}

// How much wider the text is when drawn than the font's metrics measure it, which is what a
// widget's size hint holds: the right edge of its ink, drawn as the style draws it, against
// its measured width.
int DrawnExcess(const QWidget& w, const QString& text) {
  const QFontMetrics fm = w.fontMetrics();
  const QSize measured = fm.size(Qt::TextShowMnemonic, text);
  QImage image(measured.width() * 2 + 40, measured.height() + 20,
               QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setFont(w.font());
  w.style()->drawItemText(&painter, image.rect(),
                          Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic, w.palette(), true,
                          text, QPalette::WindowText);
  painter.end();
  int right = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = right; x < image.width(); ++x)
      if (qAlpha(image.pixel(x, y)) > 0) right = x + 1;
  return std::max(0, right - measured.width());
}

// The controls whose text does not get the room it takes when drawn, as
// "QLabel "T&o Meas" () 48x22 < 50x14".
std::vector<std::string> CutTexts(QWidget& dialog) {
  std::vector<std::string> cut;
  auto check = [&](const QWidget* w, const QString& text, QSize need) {
    if (text.isEmpty() || !w->isVisibleTo(&dialog)) return;
    if (need.width() > 0) need.rwidth() += DrawnExcess(*w, text);
    if (w->width() < need.width() || w->height() < need.height())
      cut.push_back(Describe(w, text) + " " + std::to_string(w->width()) + "x" +
                    std::to_string(w->height()) + " < " + std::to_string(need.width()) + "x" +
                    std::to_string(need.height()));
  };
  for (const QLabel* label : dialog.findChildren<QLabel*>()) {
    if (!label->pixmap().isNull()) continue;
    // A wrapping label may take more lines instead of more width.
    const QSize need = label->wordWrap() ? QSize(0, label->heightForWidth(label->width()))
                                         : label->minimumSizeHint();
    check(label, label->text(), need);
  }
  for (const QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) {
    QSize need = button->minimumSizeHint();
    // A push button's hint holds a least width of the style's; the text needs its own width
    // and the button's margins.
    if (qobject_cast<const QPushButton*>(button)) {
      const QStyle* style = button->style();
      const int margins = style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button) +
                          2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
      const QSize text = button->fontMetrics().size(Qt::TextShowMnemonic, button->text());
      need = {text.width() + margins, text.height()};
    }
    check(button, button->text(), need);
  }
  for (const QGroupBox* group : dialog.findChildren<QGroupBox*>())
    check(group, group->title(), group->minimumSizeHint());
  return cut;
}

class DialogLabelsTest : public EditorTest, public ::testing::WithParamInterface<DialogCase> {};

TEST_P(DialogLabelsTest, EveryTextHasTheRoomItNeeds) {
  const DialogCase c = GetParam();
  real_dialogs = true;
  Start(DemoSongPath(), /*show=*/true);
  std::vector<std::string> cut;
  const bool seen = InspectDialog(*editor, files, dir, c, [&](QDialog& dialog) {
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    cut = CutTexts(dialog);
    if (const char* shots = std::getenv("ZYM_DIALOG_SHOTS"))
      dialog.grab().save(QString(shots) + "/" + c.name + ".png");
  });
  ASSERT_TRUE(seen) << "no dialog came up";
  EXPECT_EQ(cut, std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Dialogs, DialogLabelsTest, AllDialogCases(), DialogCaseName);

}  // namespace
}  // namespace zym::app::test

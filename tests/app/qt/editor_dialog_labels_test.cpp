// Every dialog as the editor opens it, at the default font: each label, box, button and group
// title gets at least the room its text needs, so no text is cut off. With ZYM_DIALOG_SHOTS
// naming a folder, each dialog is also saved there as a picture, to look at.
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "editor_fixture.h"

namespace zym::app::test {
namespace {

struct DialogCase {
  const char* name;
  int command;
  const char* save_as = nullptr;  // the file its save box is answered with, before the dialog
};

void PrintTo(const DialogCase& c, std::ostream* out) {
  *out << c.name;
}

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
  editor->Dispatch(40110);  // Select All: the range dialogs have a range
  if (c.save_as) files.answers.push_back(dir.File(c.save_as));
  bool seen = false;
  std::vector<std::string> cut;
  QElapsedTimer clock;
  clock.start();
  QTimer poll;
  poll.setInterval(10);
  // Closed by done(): some dialogs refuse Esc. Whatever is still modal after the deadline is
  // hidden, so nothing can hang.
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* modal = QApplication::activeModalWidget();
    auto* dialog = qobject_cast<QDialog*>(modal);
    if (!seen && dialog && dialog->isVisible() && QTest::qWaitForWindowExposed(dialog)) {
      seen = true;
      cut = CutTexts(*dialog);
      if (const char* shots = std::getenv("ZYM_DIALOG_SHOTS"))
        dialog->grab().save(QString(shots) + "/" + c.name + ".png");
      dialog->done(QDialog::Rejected);
    }
    if (modal && modal->isVisible() && (seen || clock.elapsed() > 10000)) modal->hide();
  });
  poll.start();
  editor->Dispatch(c.command);
  poll.stop();
  ASSERT_TRUE(seen) << "no dialog came up";
  EXPECT_EQ(cut, std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Dialogs, DialogLabelsTest,
    ::testing::Values(DialogCase{"Instruments", 40005}, DialogCase{"SongProperties", 1002},
                      DialogCase{"DefaultPanVolume", 40020}, DialogCase{"MemoryUsage", 40017},
                      DialogCase{"Copy", 40012}, DialogCase{"BulkCopy", 40019},
                      DialogCase{"Pan", 40013}, DialogCase{"Volume", 40015},
                      DialogCase{"Transpose", 40014}, DialogCase{"Delete", 40010},
                      DialogCase{"SwapTracks", 40257}, DialogCase{"MidiExport", 40259, "out.mid"},
                      DialogCase{"AudioExport", 40293}, DialogCase{"Themes", 40290},
                      DialogCase{"About", 40018}),
    [](const ::testing::TestParamInfo<DialogCase>& c) { return c.param.name; });

}  // namespace
}  // namespace zym::app::test

// The .pvi save's question before it makes a new file: the dialog's title, the file's name,
// Yes to make it, and No (or Esc) to leave it unmade.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <cstdlib>

#include "app/qt/qt_pvi_chooser.h"

namespace zym::app {
namespace {

// Answers the next message box with `button` once it is up, noting its title and text.
struct BoxAnswer {
  QMessageBox::StandardButton button;
  QString title;
  QString text;
  QMessageBox::StandardButton default_button = QMessageBox::NoButton;
};

void AnswerNextBox(BoxAnswer& answer) {
  QTimer::singleShot(0, [&answer] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    answer.title = box->windowTitle();
    answer.text = box->text();
    answer.default_button = box->standardButton(box->defaultButton());
    if (const char* shots = std::getenv("ZYM_DIALOG_SHOTS"))
      box->grab().save(QString(shots) + "/CreatePvi.png");
    box->button(answer.button)->click();
  });
}

TEST(QtPviChooser, AsksBeforeMakingANewFileWithYesAsTheDefault) {
  QtPviChooser chooser(nullptr);
  for (const auto button : {QMessageBox::Yes, QMessageBox::No}) {
    BoxAnswer answer{button, {}, {}};
    AnswerNextBox(answer);
    const bool create = chooser.ConfirmCreate("/music/new tune.pvi");
    EXPECT_EQ(create, button == QMessageBox::Yes);
    EXPECT_EQ(answer.title, "Save default pan/volume data");
    EXPECT_EQ(answer.text, "\u201cnew tune.pvi\u201d does not exist. Create it?");
    EXPECT_EQ(answer.default_button, QMessageBox::Yes);
  }
}

}  // namespace
}  // namespace zym::app

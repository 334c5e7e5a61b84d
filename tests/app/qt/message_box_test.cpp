/*
 * Checks the message boxes' contents and the answers they return, mostly by opening real modal
 * boxes. A modal call does not return until its box is closed, so those tests first queue a
 * zero-delay timer. The box's own event loop runs it, and the callback finds the box as the active
 * modal widget, notes its texts where needed, and presses a key or a button. The answer and the
 * noted texts are compared after the call returns.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "app/qt/qt_message_box.h"
#include "core/message_table.h"

namespace zym::app {
namespace {

// Nothing is shown here: a box is only configured and then inspected, so no timer is needed.
TEST(QtMessages, StylesGiveTheirButtonsIconsAndDefaults) {
  struct Case {
    MessageStyle style;
    QMessageBox::Icon icon;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton default_button;
  };
  // The icons do not follow the style names: Question shows the warning icon and Confirm the
  // question icon. Both have OK and Cancel, but only Confirm makes Cancel the default.
  for (const Case& c :
       {Case{MessageStyle::Plain, QMessageBox::NoIcon, QMessageBox::Ok, QMessageBox::Ok},
        Case{MessageStyle::Question, QMessageBox::Warning, QMessageBox::Ok | QMessageBox::Cancel,
             QMessageBox::Ok},
        Case{MessageStyle::Confirm, QMessageBox::Question, QMessageBox::Ok | QMessageBox::Cancel,
             QMessageBox::Cancel}}) {
    QMessageBox box;
    ConfigureMessageBox(box, 60, 37, c.style);
    EXPECT_EQ(box.text().toStdString(), MessageText(60));  // entities stay as written
    EXPECT_EQ(box.textFormat(), Qt::PlainText);
    EXPECT_EQ(box.windowTitle(), "Unsaved Changes");
    EXPECT_EQ(box.icon(), c.icon);
    EXPECT_EQ(box.standardButtons(), c.buttons);
    // Both sides are pointers to buttons of this box, so the expected one is looked up by its
    // standard button first.
    EXPECT_EQ(box.defaultButton(), box.button(c.default_button));
  }
}

// Presses `key` in the message box as soon as it is open.
void PressInBox(Qt::Key key) {
  // The key is captured by value because this function has returned by the time the timer fires.
  QTimer::singleShot(0, [key] {
    QWidget* box = QApplication::activeModalWidget();
    ASSERT_NE(box, nullptr);
    QTest::keyClick(box, key);
  });
}

TEST(QtMessages, EscAndEnterAnswerAsTheStyleSays) {
  struct Case {
    MessageStyle style;
    Qt::Key key;
    MessageButton expected;
  };
  // Enter takes the style's default button and Esc takes Cancel; Plain has no Cancel, so Esc
  // answers OK there.
  for (const Case& c : {Case{MessageStyle::Question, Qt::Key_Escape, MessageButton::Cancel},
                        Case{MessageStyle::Question, Qt::Key_Return, MessageButton::Ok},
                        Case{MessageStyle::Confirm, Qt::Key_Return, MessageButton::Cancel},
                        Case{MessageStyle::Plain, Qt::Key_Escape, MessageButton::Ok}}) {
    QtMessages messages(nullptr);
    PressInBox(c.key);
    EXPECT_EQ(messages.ShowMessage(31, 37, c.style), c.expected);
  }
}

TEST(QtMessages, AFileFailureNamesTheFileInPlainText) {
  QtMessages messages(nullptr);
  std::string text;
  // Capturing text by reference works because ShowFileFailure blocks until the callback has closed
  // the box.
  QTimer::singleShot(0, [&text] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    text = box->text().toStdString();
    EXPECT_EQ(box->textFormat(), Qt::PlainText);
    EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
    QTest::keyClick(box, Qt::Key_Return);
  });
  // A name that looks like markup is shown as it stands.
  messages.ShowFileFailure(46, 19, "/home/u/<i>tune &amp; co.zym", "may not be written");
  // Only the file name is shown, without its directory, and both the tag and the entity stay as
  // typed.
  EXPECT_EQ(text, std::string(MessageText(46)) +
                      "\n\n\u201c<i>tune &amp; co.zym\u201d may not be written.");
}

// Enter and Esc both leave the changed file alone; each button gives its answer.
TEST(QtMessages, TheChangedFileQuestionDefaultsToCancel) {
  struct Case {
    const char* press;  // a button's object name, or "" for a key
    Qt::Key key;
    ChangedFileAnswer expected;
  };
  for (const Case& c : {Case{"", Qt::Key_Return, ChangedFileAnswer::kCancel},
                        Case{"", Qt::Key_Escape, ChangedFileAnswer::kCancel},
                        Case{"overwrite", Qt::Key_unknown, ChangedFileAnswer::kOverwrite},
                        Case{"save_as", Qt::Key_unknown, ChangedFileAnswer::kSaveAs},
                        Case{"cancel", Qt::Key_unknown, ChangedFileAnswer::kCancel}}) {
    SCOPED_TRACE(c.press);
    std::string text;
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      text = box->text().toStdString() + " | " + box->windowTitle().toStdString();
      // An empty press string selects the key; in the button rows Key_unknown only fills the field
      // and is not sent.
      if (*c.press)
        box->findChild<QPushButton*>(c.press)->click();
      else
        QTest::keyClick(box, c.key);
    });
    QtMessages messages(nullptr);
    EXPECT_EQ(messages.AskAboutChangedFile("/m/tune.zym"), c.expected);
    // Text and title were joined with a bar so that one comparison covers both. Unlike the file
    // failure, this question shows the full path.
    EXPECT_EQ(text,
              "/m/tune.zym has been changed by another program since this editor read or wrote "
              "it. Overwriting it loses those changes. | File changed");
  }
}

}  // namespace
}  // namespace zym::app

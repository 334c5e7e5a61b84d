/*
 * Shows modal message boxes and turns the button pressed into an answer. Texts given by number go
 * through ConfigureMessageBox, which also fixes the buttons and what Enter and Esc do; boxes with
 * ready strings or their own button labels are set up in place. Each box lives on the stack, and
 * exec() returns only once it is closed, so the clicked button is read after that.
 */
#include "app/qt/qt_message_box.h"

#include <QMessageBox>
#include <QPushButton>
#include <QString>

#include "core/message_table.h"
#include "core/own_texts.h"

namespace zym::app {

namespace {

// The longest text and caption a box shows, as the resource loader allows.
constexpr size_t kTextLimit = 2047;
constexpr size_t kCaptionLimit = 1023;

// The limit counts bytes of UTF-8, not characters, and applies before the conversion. The size is
// passed along because a string_view need not end in a null.
QString Message(int number, size_t limit) {
  const std::string_view text = MessageText(number).substr(0, limit);
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

void ConfigureMessageBox(QMessageBox& box, int text, int caption, MessageStyle style) {
  // The table's texts are shown as written: "&#34;" stays as it is, never becomes markup.
  box.setTextFormat(Qt::PlainText);
  box.setText(Message(text, kTextLimit));
  box.setWindowTitle(Message(caption, kCaptionLimit));
  if (style == MessageStyle::Plain) {
    box.setIcon(QMessageBox::NoIcon);
    box.setStandardButtons(QMessageBox::Ok);
    box.setDefaultButton(QMessageBox::Ok);
    // Esc or closing the window counts as Ok here, so ShowMessage answers Ok for a plain box
    // dismissed that way.
    box.setEscapeButton(QMessageBox::Ok);
    return;
  }
  box.setIcon(style == MessageStyle::Question ? QMessageBox::Warning : QMessageBox::Question);
  box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
  // Only Question lets Enter accept; another style that gets here has Cancel as its default, so
  // Enter alone does not confirm it.
  box.setDefaultButton(style == MessageStyle::Question ? QMessageBox::Ok : QMessageBox::Cancel);
  box.setEscapeButton(QMessageBox::Cancel);
}

MessageButton QtMessages::ShowMessage(int text, int caption, MessageStyle style) {
  QMessageBox box(owner_);
  ConfigureMessageBox(box, text, caption, style);
  box.exec();
  return box.clickedButton() == box.button(QMessageBox::Ok) ? MessageButton::Ok
                                                            : MessageButton::Cancel;
}

std::string FileFailureLine(const std::string& file, const std::string& why) {
  // The name alone: the folder is what the user just chose, and a long path would crowd it.
  const size_t slash = file.find_last_of('/');
  // "/songs/a.zym" gives "a.zym", and a bare "a.zym" stays whole. A path ending in a slash, such
  // as "/songs/", leaves an empty name, and the next line then quotes the full path.
  const std::string name = slash == std::string::npos ? file : file.substr(slash + 1);
  return "\u201c" + (name.empty() ? file : name) + "\u201d " + why + ".";
}

void QtMessages::ShowFileFailure(int text, int caption, const std::string& file,
                                 const std::string& why) {
  QMessageBox box(owner_);
  // Must come first: the reason is appended to the text set here, and an empty reason leaves that
  // text alone.
  ConfigureMessageBox(box, text, caption, MessageStyle::Plain);
  // In the box's own plain text: a file name may look like markup to a label of its own.
  if (!why.empty())
    box.setText(box.text() + "\n\n" + QString::fromStdString(FileFailureLine(file, why)));
  box.exec();
}

void QtMessages::ShowText(const std::string& caption, const std::string& text) {
  QMessageBox box(owner_);
  box.setTextFormat(Qt::PlainText);
  box.setIcon(QMessageBox::NoIcon);
  box.setStandardButtons(QMessageBox::Ok);
  box.setDefaultButton(QMessageBox::Ok);
  box.setEscapeButton(QMessageBox::Ok);
  box.setWindowTitle(QString::fromStdString(caption));
  box.setText(QString::fromStdString(text));
  box.exec();
}

ChangedFileAnswer QtMessages::AskAboutChangedFile(const std::string& file) {
  auto own = [](OwnText t) { return QString::fromUtf8(OwnTextOf(t).data(), OwnTextOf(t).size()); };
  QMessageBox box(owner_);
  box.setTextFormat(Qt::PlainText);
  box.setIcon(QMessageBox::Warning);
  box.setWindowTitle(own(OwnText::kChangedCaption));
  box.setText(QString::fromStdString(FillOwnText(OwnText::kChangedText, {file})));
  QPushButton* overwrite = box.addButton(own(OwnText::kOverwriteButton), QMessageBox::AcceptRole);
  QPushButton* save_as = box.addButton(own(OwnText::kSaveAsButton), QMessageBox::ActionRole);
  QPushButton* cancel = box.addButton(own(OwnText::kCancelButton), QMessageBox::RejectRole);
  overwrite->setObjectName("overwrite");
  save_as->setObjectName("save_as");
  cancel->setObjectName("cancel");
  // Enter and Esc both land on Cancel, so overwriting takes a deliberate choice of its button.
  box.setDefaultButton(cancel);
  box.setEscapeButton(cancel);
  box.exec();
  // Buttons with their own labels are told apart by pointer; whatever is neither of these two
  // counts as Cancel.
  if (box.clickedButton() == overwrite) return ChangedFileAnswer::kOverwrite;
  if (box.clickedButton() == save_as) return ChangedFileAnswer::kSaveAs;
  return ChangedFileAnswer::kCancel;
}

MessageButton QtMessages::AskText(const std::string& caption, const std::string& text,
                                  const std::string& ok, const std::string& cancel) {
  QMessageBox box(owner_);
  box.setTextFormat(Qt::PlainText);
  box.setIcon(QMessageBox::Question);
  box.setWindowTitle(QString::fromStdString(caption));
  box.setText(QString::fromStdString(text));
  QPushButton* yes = box.addButton(QString::fromStdString(ok), QMessageBox::AcceptRole);
  QPushButton* no = box.addButton(QString::fromStdString(cancel), QMessageBox::RejectRole);
  // Enter confirms here, unlike in the changed-file question; Esc still declines.
  box.setDefaultButton(yes);
  box.setEscapeButton(no);
  box.exec();
  return box.clickedButton() == yes ? MessageButton::Ok : MessageButton::Cancel;
}

}  // namespace zym::app

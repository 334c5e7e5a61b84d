/*
 * Asks for a .pvi file to open or save, and whether to create one. Opening and saving share Run,
 * which differs only by accept mode, and each box takes its parent from Owner() at the moment it
 * is shown.
 */
#include "app/qt/qt_pvi_chooser.h"
#include "core/message_ids.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

#include "app/qt/qt_file_chooser.h"
#include "core/message_table.h"
#include "core/own_texts.h"

namespace zym::app {

namespace {

QString QText(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::optional<std::string> Run(QWidget* owner, int title, const std::string& offered,
                               QFileDialog::AcceptMode mode) {
  QFileDialog dialog(owner, QText(MessageText(title)));
  dialog.setAcceptMode(mode);
  // Opening accepts only a file that exists; saving must also allow a name not yet on disk.
  dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                     : QFileDialog::AnyFile);
  dialog.setNameFilters(FileFilters(msg::kPviFilters));
  // A name typed without an extension gets this one: "drums" comes back as "drums.pvi".
  dialog.setDefaultSuffix("pvi");
  if (!offered.empty()) dialog.selectFile(QString::fromStdString(offered));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().front().toStdString();
}

}  // namespace

QWidget* QtPviChooser::Owner() const {
  // Looked up on each call, since the active modal dialog changes; without one, the owner given at
  // construction serves.
  QWidget* modal = QApplication::activeModalWidget();
  return modal ? modal : owner_;
}

std::optional<std::string> QtPviChooser::ChoosePviToOpen(int title, const std::string& offered) {
  return Run(Owner(), title, offered, QFileDialog::AcceptOpen);
}

std::optional<std::string> QtPviChooser::ChoosePviToSave(int title, const std::string& offered) {
  return Run(Owner(), title, offered, QFileDialog::AcceptSave);
}

bool QtPviChooser::ConfirmCreate(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  QMessageBox box(Owner());
  box.setTextFormat(Qt::PlainText);
  box.setIcon(QMessageBox::Question);
  box.setWindowTitle(QText(MessageText(msg::kSavePviTitle)));
  box.setText(QString::fromStdString(FillOwnText(OwnText::kCreatePvi, {name})));
  box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
  box.setDefaultButton(QMessageBox::Yes);
  // Esc or closing the box answers No, so the function returns true only for Yes.
  box.setEscapeButton(QMessageBox::No);
  return box.exec() == QMessageBox::Yes;
}

}  // namespace zym::app

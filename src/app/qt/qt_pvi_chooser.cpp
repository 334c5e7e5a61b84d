/*
 * Asks for a .pvi file to open or save and hands back its path, or nothing if the user cancels.
 * Both public calls go through Run() and differ there only in the accept mode. The caption and the
 * name filters come from the message table by number.
 */
#include "app/qt/qt_pvi_chooser.h"

#include <QApplication>
#include <QFileDialog>

#include "app/qt/qt_file_chooser.h"
#include "core/message_table.h"

namespace zym::app {

namespace {

constexpr int kPviFilters = 108;  // "!"-separated name filters of .pvi files

std::optional<std::string> Run(QWidget* owner, int title, const std::string& offered,
                               QFileDialog::AcceptMode mode) {
  const std::string_view caption = MessageText(title);
  QFileDialog dialog(owner,
                     QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())));
  dialog.setAcceptMode(mode);
  // Opening insists on a file that exists; saving also takes a new name.
  dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                     : QFileDialog::AnyFile);
  dialog.setNameFilters(FileFilters(kPviFilters));
  // A name typed without an ending gets this one: "bass" comes back as "bass.pvi".
  dialog.setDefaultSuffix("pvi");
  if (!offered.empty()) dialog.selectFile(QString::fromStdString(offered));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().front().toStdString();
}

}  // namespace

QWidget* QtPviChooser::Owner() const {
  QWidget* modal = QApplication::activeModalWidget();
  return modal ? modal : owner_;
}

std::optional<std::string> QtPviChooser::ChoosePviToOpen(int title, const std::string& offered) {
  return Run(Owner(), title, offered, QFileDialog::AcceptOpen);
}

std::optional<std::string> QtPviChooser::ChoosePviToSave(int title, const std::string& offered) {
  return Run(Owner(), title, offered, QFileDialog::AcceptSave);
}

}  // namespace zym::app

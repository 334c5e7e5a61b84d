#include "app/qt/qt_file_chooser.h"

#include <QFileDialog>
#include <QStringList>

#include "app/commands/command_ids.h"
#include "core/message_table.h"

namespace zym::app {

namespace {

QString Text(std::string_view s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

std::optional<std::string> RunSaveDialog(QWidget* owner, int title, const std::string& offered,
                                         int filters, const char* suffix) {
  QFileDialog dialog(owner, Text(MessageText(title)));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilters(FileFilters(filters));
  dialog.setDefaultSuffix(suffix);
  dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
  if (!offered.empty()) dialog.selectFile(QString::fromStdString(offered));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().front().toStdString();
}

}  // namespace

QStringList FileFilters(int message) {
  const std::vector<std::string_view> items = MessageItems(message);
  QStringList filters;
  for (size_t i = 0; i + 1 < items.size(); i += 2)
    filters << Text(items[i]) + " (" + Text(items[i + 1]) + ")";
  return filters;
}

std::optional<std::string> QtFileChooser::ChooseSongToOpen(int title) {
  QFileDialog dialog(owner_, Text(MessageText(title)));
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilters(FileFilters(msg::kOpenSongFilters));
  dialog.setDefaultSuffix("zym");
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().front().toStdString();
}

std::optional<std::string> QtFileChooser::ChooseSongToSave(int title, const std::string& current) {
  return RunSaveDialog(owner_, title, current, msg::kSaveSongFilters, "zym");
}

std::optional<std::string> QtFileChooser::ChooseMidiTarget(int title, const std::string& initial) {
  return RunSaveDialog(owner_, title, initial, msg::kMidiFilters, "mid");
}

}  // namespace zym::app

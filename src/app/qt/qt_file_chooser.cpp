/*
 * Asks the user for file names with Qt's file dialogs and returns them as strings, or nullopt when
 * the dialog is cancelled. Nothing is opened or written here; the caller does that with the
 * returned path. Titles and filters mostly come from the message tables, where filters are stored
 * as label and pattern pairs that FileFilters turns into Qt's form. Saving a song and choosing a
 * MIDI target share one helper, while audio export sets up its own dialog because it can also ask
 * for a folder.
 */
#include "app/qt/qt_file_chooser.h"

#include <QFileDialog>
#include <QStringList>

#include "app/commands/command_ids.h"
#include "core/message_table.h"
#include "core/own_texts.h"

namespace zym::app {

namespace {

// The length is passed along because a string_view need not end in a null character.
QString Text(std::string_view s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

std::optional<std::string> RunSaveDialog(QWidget* owner, int title, const std::string& offered,
                                         int filters, const char* suffix) {
  QFileDialog dialog(owner, Text(MessageText(title)));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilters(FileFilters(filters));
  // Qt appends the suffix only to a name that has none: with "zym", "tune" comes back as
  // "tune.zym".
  dialog.setDefaultSuffix(suffix);
  // False keeps Qt's own question before an existing file is chosen, so callers need not ask
  // again.
  dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
  if (!offered.empty()) dialog.selectFile(QString::fromStdString(offered));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().front().toStdString();
}

}  // namespace

// Items 0 and 1 make the first filter, 2 and 3 the second: "Songs", "*.zym" becomes "Songs
// (*.zym)". A last item without a partner is left out.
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
  // ExistingFile makes the dialog refuse a name that does not exist, but the file can still be
  // unreadable or vanish before it is opened.
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilters(FileFilters(msg::kOpenSongFilters));
  dialog.setDefaultSuffix("zym");
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().front().toStdString();
}

QStringList MidiImportFilters() {
  QStringList filters{Text(OwnTextOf(OwnText::kMidiFileFilter)) + " (*.mid *.midi)"};
  // Every file under the name the song dialogs give it ("All Formats [*.*]").
  const std::vector<std::string_view> song_filters = MessageItems(msg::kOpenSongFilters);
  // Index 2 is the label of the second pair, so four items are needed for that pair to be
  // complete. The pattern is "*" because "*.*" can miss names without a dot.
  if (song_filters.size() >= 4) filters << Text(song_filters[2]) + " (*)";
  return filters;
}

std::optional<std::string> QtFileChooser::ChooseMidiToImport() {
  QFileDialog dialog(owner_, Text(OwnTextOf(OwnText::kImportTitle)));
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setNameFilters(MidiImportFilters());
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().front().toStdString();
}

std::optional<std::string> QtFileChooser::ChooseSongToSave(int title, const std::string& current) {
  return RunSaveDialog(owner_, title, current, msg::kSaveSongFilters, "zym");
}

std::optional<std::string> QtFileChooser::ChooseMidiTarget(int title, const std::string& initial) {
  return RunSaveDialog(owner_, title, initial, msg::kMidiFilters, "mid");
}

// With folder set, the result names a directory and the container's filter and suffix are not
// used; otherwise it names one file.
std::optional<std::string> QtFileChooser::ChooseAudioTarget(const std::string& initial,
                                                            Container container, bool folder) {
  const ContainerInfo& info = Info(container);
  QFileDialog dialog(
      owner_, folder ? QString("Export Audio: Folder for the Tracks") : QString("Export Audio"));
  if (folder) {
    // The folder need not exist yet: the export makes it.
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
  } else {
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters({Text(info.label) + " (*" + Text(info.extension) + ")"});
    // The extension carries its dot: ".wav" gives the filter "*.wav" but the suffix "wav". It must
    // not be empty, since substr(1) would then throw.
    dialog.setDefaultSuffix(Text(info.extension.substr(1)));
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
  }
  if (!initial.empty()) dialog.selectFile(QString::fromStdString(initial));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().front().toStdString();
}

}  // namespace zym::app

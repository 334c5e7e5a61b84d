// FileChooser with QFileDialog.
// UI thread.
#pragma once

#include <QStringList>

#include "app/file_chooser.h"

class QWidget;

namespace zym::app {

class QtFileChooser : public FileChooser {
 public:
  explicit QtFileChooser(QWidget* owner) : owner_(owner) {}
  std::optional<std::string> ChooseSongToOpen(int title) override;
  std::optional<std::string> ChooseSongToSave(int title, const std::string& current) override;
  std::optional<std::string> ChooseMidiTarget(int title, const std::string& initial) override;
  std::optional<std::string> ChooseMidiToImport() override;
  std::optional<std::string> ChooseAudioTarget(const std::string& initial, Container container,
                                               bool folder) override;

 private:
  QWidget* owner_;
};

// The dialog's name filters from a "!"-separated list message: "Zymbala Data [*.zym] (*.zym)".
QStringList FileFilters(int message);
// The import dialog's filters: MIDI files first, then every file.
QStringList MidiImportFilters();

}  // namespace zym::app

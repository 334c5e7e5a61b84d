// The MIDI export options, shown as the step right after the file name was chosen: repeat
// count, title, copyright notice and a General MIDI program per melody track, with the four
// buttons that set every list at once. Shows the MidiOptionsPanel model. UI thread.
#pragma once

#include <array>

#include <QDialog>

#include "core/song_types.h"
#include "midi/midi_options.h"

class QLineEdit;
class QListWidget;

namespace zym::ui {

class MidiOptionsDialog : public QDialog {
 public:
  // Opens on `options` (unchosen programs take the tracks' waveform numbers, as the panel
  // does); only Accept() writes the result back.
  MidiOptionsDialog(MidiExportOptions& options, const SongInfo& info, QWidget* owner);

  // OK: the fields become the options.
  void accept() override;
  // A button of the panel by id (1210 to 1213).
  void PressButton(int id);

 private:
  void ShowPanel();
  void TakeFields();

  MidiExportOptions& options_;
  MidiOptionsPanel panel_;
  QLineEdit* repeat_ = nullptr;
  QLineEdit* title_ = nullptr;
  QLineEdit* copyright_ = nullptr;
  std::array<QListWidget*, kMelodyTracks> lists_{};
};

}  // namespace zym::ui

// The step of File > Import MIDI after the file is chosen: a list of steps per beat, what the
// song will be and what will not fit. It shows what the model behind the callbacks says and
// tells it each new choice. UI thread.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <QDialog>

class QComboBox;
class QLabel;
class QPlainTextEdit;

namespace zym::ui {

struct MidiImportView {
  std::vector<std::string> choices;  // the rows of the steps list
  int row = 0;                       // the row chosen when the dialog opens
  std::function<void(int row)> choose;
  std::function<std::string()> summary;
  std::function<std::string()> listing;
};

class MidiImportDialog : public QDialog {
 public:
  MidiImportDialog(MidiImportView view, QWidget* owner);

 private:
  void ShowTexts();

  MidiImportView view_;
  QComboBox* steps_ = nullptr;
  QLabel* summary_ = nullptr;
  QPlainTextEdit* listing_ = nullptr;
};

}  // namespace zym::ui

// The .pvi file dialogs of the default pan/volume dialog, with QFileDialog. UI thread.
#pragma once

#include "dialog_models/default_pan_volume_model.h"

class QWidget;

namespace zym::app {

class QtPviChooser final : public PviChooser {
 public:
  explicit QtPviChooser(QWidget* owner) : owner_(owner) {}
  std::optional<std::string> ChoosePviToOpen(int title, const std::string& offered) override;
  std::optional<std::string> ChoosePviToSave(int title, const std::string& offered) override;
  bool ConfirmCreate(const std::string& path) override;

 private:
  // Over the dialog that asks for the file, not behind it.
  QWidget* Owner() const;
  QWidget* owner_;
};

}  // namespace zym::app

// ExportProgress as a modal progress window with the percentage and a Cancel, over the main
// window. UI thread.
#pragma once

#include "app/features/audio_export.h"

class QWidget;

namespace zym::app {

class QtExportProgress final : public ExportProgress {
 public:
  explicit QtExportProgress(QWidget* owner) : owner_(owner) {}
  void Follow(AudioExportJob& job) override;

 private:
  QWidget* owner_;
};

}  // namespace zym::app

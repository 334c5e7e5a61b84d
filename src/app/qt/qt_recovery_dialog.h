// The start-up offer of autosaved songs, "Recover Unsaved Song": a list, newest first, and
// Recover, Discard and Later. UI thread.
#pragma once

#include "app/features/autosave.h"

class QWidget;

namespace zym::app {

class QtRecoveryDialog : public RecoveryPresenter {
 public:
  explicit QtRecoveryDialog(QWidget* parent) : parent_(parent) {}
  RecoveryChoice Offer(const std::vector<LeftAutosave>& left) override;

 private:
  QWidget* parent_;
};

}  // namespace zym::app

// The about box's model. UI thread.
#pragma once

#include <functional>
#include <string_view>

#include "dialog_models/dialog_model.h"

namespace zym {

// The about box: its icon plays the sound again; only OK closes it.
class AboutRun final : public DialogModel {
 public:
  static constexpr std::string_view kName = "DLGMEMO";
  explicit AboutRun(std::function<void()> play_sound) : play_sound_(std::move(play_sound)) {}
  std::string_view Name() const override { return kName; }
  // The icon (control 1048) was clicked.
  void PlaySound() {
    if (play_sound_) play_sound_();
  }

 private:
  std::function<void()> play_sound_;
};

}  // namespace zym

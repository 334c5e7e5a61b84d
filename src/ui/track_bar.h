// The track bar: a captionless tool window with the sixteen edit buttons and mute boxes, the
// group mute buttons, Solo, the two zoom buttons, "Tr" and "Wait", and the current track's
// name and the song's wait. The controls only report their ids; the editor decides what they
// do and shows the result back. UI thread.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "core/song_types.h"
#include "ui/tool_window.h"
#include "ui/track_bar_ids.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace zym::ui {

class TrackBar : public ToolWindow {
 public:
  using ButtonSink = std::function<void(int id)>;
  // A click on a track's mute box: the box already shows `checked`.
  using BoxSink = std::function<void(int track, bool checked)>;
  TrackBar(QWidget* owner, ButtonSink on_button, BoxSink on_box);

  // The button pictures, from the theme folder when one is chosen (empty: built in).
  void LoadButtonPictures(const std::string& theme_path);
  // Shows the boxes as given; reports nothing back.
  void SetMuteBoxes(const std::array<bool, kTrackCount>& ticked);
  void ShowTrackName(char name);
  void ShowWait(int wait);
  // "Tr" and "Wait", which open dialogs.
  void SetDialogButtonsEnabled(bool enabled);

  QPushButton* Button(int id) const;
  QCheckBox* MuteBox(int track) const;
  QLineEdit* Field(int id) const;
  QString TrackNameText() const;
  QString WaitText() const;

 private:
  QPushButton* AddButton(int id, const char* text, double x, double y, double w, double h);
  QLineEdit* AddField(int id, double x, double w);

  ButtonSink on_button_;
  BoxSink on_box_;
  std::array<QCheckBox*, kTrackCount> boxes_{};
  QLineEdit* name_ = nullptr;
  QLineEdit* wait_ = nullptr;
};

}  // namespace zym::ui

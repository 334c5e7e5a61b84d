// The Song Properties dialog as the editor opens it: the menu item "Song &Properties..." (1002;
// its key F2, 40044, arrives as 1002) and the track bar's "Wait" button. While it is open the
// player bar, the track bar and the edit toolbar are off. An accepted OK is one undo step; it
// redraws the score and clears the edit toolbar's information text, and leaves the selection
// and the message line as they were.
// The Precise flag lives here, for the whole run. UI thread.
#pragma once

#include <functional>

#include "app/commands/command_dispatch.h"
#include "app/commands/command_ids.h"
#include "app/features/dialogs.h"
#include "app/features/history.h"
#include "app/features/song_dialog_host.h"
#include "dialog_models/song_properties_model.h"

namespace zym::app {

class SongProperties final : public SongPropertiesHost {
 public:
  static constexpr int kCommand = cmd::kSongPropertiesDialog;

  SongProperties(SongData& song, SongDialogHost& host, History& history)
      : song_(song), host_(host), history_(history) {}
  // Commands 1002 and 40044.
  void Register(CommandDispatch& dispatch);
  // Opens the dialog and returns when it closes; does nothing while the song plays.
  void Open();
  bool Precise() const { return precise_; }

  // SongPropertiesHost
  void TakeSnapshot() override { history_.Snapshot(); }
  void SongChanged() override;

 private:
  void Show(const PropertiesNotice& notice);

  SongData& song_;
  SongDialogHost& host_;
  History& history_;
  // Cleared at each start of the program, never saved.
  bool precise_ = false;
};

}  // namespace zym::app

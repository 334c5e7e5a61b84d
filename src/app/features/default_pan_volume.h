// The Default Pan/Volume dialog as the editor opens it (menu item 40020, key F3 40045), and
// the ".pvi" file that goes with a song: read after a song load and written after a song save
// while the "Auto Load/Save .pvi File" preference is on, silently either way. The player bar,
// the track bar and the edit toolbar are off while the dialog is open. The defaults are not
// part of the song file or of an undo step, so OK takes no snapshot and leaves the modified
// mark alone. UI thread.
#pragma once

#include <functional>
#include <string>

#include "app/commands/command_dispatch.h"
#include "app/commands/command_ids.h"
#include "app/features/dialogs.h"
#include "app/features/song_dialog_host.h"
#include "app/message_box.h"
#include "core/song_data.h"
#include "dialog_models/default_pan_volume_model.h"

namespace zym::app {

class DefaultPanVolume {
 public:
  static constexpr int kCommand = cmd::kDefaultPanVolumeDialog;

  // `chooser` runs the open and save dialogs of ".pvi" files (the Qt editor: QFileDialog);
  // `messages` shows the dialog's notices and asks before a changed .pvi file is replaced.
  DefaultPanVolume(SongData& song, AppState& state, MessagePresenter& messages,
                   SongDialogHost& host, PviChooser& chooser)
      : song_(song), state_(state), messages_(messages), host_(host), chooser_(chooser) {}
  void Register(CommandDispatch& dispatch);
  // Runs the dialog modally; refused while the song plays.
  void Open();

  // The song listener's steps after a successful load or save of the song file at `path`.
  // With the preference on: the .pvi file beside it is read into the defaults (a missing or
  // damaged file changes nothing), or the defaults are written to it. True when a file was
  // read or written; no message either way.
  bool SongFileLoaded(const std::string& path);
  bool SongFileSaved(const std::string& path);

 private:
  SongData& song_;
  AppState& state_;
  MessagePresenter& messages_;
  SongDialogHost& host_;
  PviChooser& chooser_;
};

}  // namespace zym::app

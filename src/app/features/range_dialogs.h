// The seven range dialogs (Copy, Bulk Copy, Pan, Volume, Transpose, Delete, Swap Tracks) as
// the editor opens them from the Edit menu and its keys: pre-filled from the selection or the
// current track, applied by OK as often as the user likes (one undo step each), closed by
// Cancel. The player bar is off while one is open. UI thread.
#pragma once

#include <functional>

#include "app/commands/command_dispatch.h"
#include "app/features/dialogs.h"
#include "app/features/history.h"
#include "app/features/song_dialog_host.h"
#include "dialog_models/range_dialog_model.h"

namespace zym::app {

class RangeDialogs final : public RangeDialogHost {
 public:
  RangeDialogs(SongData& song, Selection& selection, SoundEngine& engine, SongDialogHost& host,
               History& history)
      : song_(song), selection_(selection), engine_(engine), host_(host), history_(history) {}
  void Register(CommandDispatch& dispatch);
  void Open(RangeDialogKind kind);

  // RangeDialogHost
  void TakeSnapshot() override { history_.Snapshot(); }
  void SongChanged() override { host_.Redraw(); }
  void RebuildTrackVoice(int track) override;

 private:
  SongData& song_;
  Selection& selection_;
  SoundEngine& engine_;
  SongDialogHost& host_;
  History& history_;
};

}  // namespace zym::app

/*
 * Opens one kind of modal range dialog per command and acts as the host its model works through.
 * Each OK passes this object to the model, which can then take an undo snapshot, redraw or rebuild
 * a voice.
 */
#include "app/features/range_dialogs.h"

#include "app/commands/command_ids.h"

namespace zym::app {

void RangeDialogs::Register(CommandDispatch& dispatch) {
  const std::pair<int, RangeDialogKind> commands[] = {
      {cmd::kCopyDialog, RangeDialogKind::kCopy},
      {cmd::kBulkCopyDialog, RangeDialogKind::kBulkCopy},
      {cmd::kPanDialog, RangeDialogKind::kPan},
      {cmd::kVolumeDialog, RangeDialogKind::kVolume},
      {cmd::kTransposeDialog, RangeDialogKind::kTranspose},
      {cmd::kDeleteDialog, RangeDialogKind::kDelete},
      {cmd::kSwapTracksDialog, RangeDialogKind::kSwap},
  };
  for (const auto& [command, kind] : commands)
    dispatch.Register(command, [this, kind = kind](const CommandInfo&) { Open(kind); });
}

void RangeDialogs::Open(RangeDialogKind kind) {
  RangeDialogModel model(kind, song_, selection_, host_.PlayerMeasureText());
  // The handler holds the local model by reference, so RunModal must not return while the dialog
  // can still call it.
  RangeDialogRun run(model, [this, &model] {
    const DialogNotice notice = model.Ok(*this);
    // A notice text of 0 means there is nothing to tell.
    if (notice.text != 0) host_.ShowMessage(notice.text, notice.caption);
  });
  host_.RunModal(run, WhileOpen::kPlayerBarOff);
}

void RangeDialogs::RebuildTrackVoice(int track) {
  const TrackInfo& t = song_.Track(track);
  if (IsMelodyTrack(track)) {
    engine_.MakeMelodyVoice(track, t.instrument, t.pipi);
  } else {
    // Drum voices count from 0: track kMelodyTracks is drum 0, the next one drum 1.
    engine_.RebuildDrumVoice(track - kMelodyTracks, t.instrument);
  }
}

}  // namespace zym::app

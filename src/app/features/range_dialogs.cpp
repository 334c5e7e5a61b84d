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
  RangeDialogModel model(kind, parts_.song, parts_.selection, parts_.shell.PlayerMeasureText());
  RangeDialogRun run(model, [this, &model] {
    const DialogNotice notice = model.Ok(*this);
    if (notice.text != 0)
      parts_.messages.ShowMessage(notice.text, notice.caption, MessageStyle::Plain);
  });
  parts_.shell.SetPlayerBarEnabled(false);
  parts_.dialogs.Run(run);
  parts_.shell.SetPlayerBarEnabled(true);
}

void RangeDialogs::RebuildTrackVoice(int track) {
  const TrackInfo& t = parts_.song.Track(track);
  if (IsMelodyTrack(track)) {
    parts_.engine.MakeMelodyVoice(track, t.instrument, t.pipi);
  } else {
    parts_.engine.RebuildDrumVoice(track - kMelodyTracks, t.instrument);
  }
}

}  // namespace zym::app

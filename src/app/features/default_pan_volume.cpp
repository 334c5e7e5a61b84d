/*
 * Runs the Default Pan/Volume dialog on the live song with the surrounding tool windows disabled,
 * and moves the defaults to or from the .pvi file beside a song when the Autosave preference is
 * on.
 */
#include "app/features/default_pan_volume.h"

#include "core/pvi_file.h"

namespace zym::app {

void DefaultPanVolume::Register(CommandDispatch& dispatch) {
  for (const int command : {kCommand, kKey})
    dispatch.Register(command, [this](const CommandInfo&) { Open(); });
}

void DefaultPanVolume::Open() {
  if (parts_.Playing()) return;  // the song must not change under the sequencer
  DefaultPanVolumeModel model(parts_.song, parts_.state.current_file_name, parts_.state.untitled);
  DefaultPanVolumeRun run(model, chooser_, [this](const PanVolumeNotice& notice) {
    // An empty `why` marks a plain notice; otherwise the box also names the file and the reason.
    if (notice.why.empty())
      parts_.messages.ShowMessage(notice.text, notice.caption, MessageStyle::Plain);
    else
      parts_.messages.ShowFileFailure(notice.text, notice.caption, notice.file, notice.why);
  });
  // Run() is modal, so both stay disabled until it returns; they come back in reverse order.
  parts_.shell.SetPlayerBarEnabled(false);
  parts_.shell.SetToolWindowsEnabled(false);
  parts_.dialogs.Run(run);
  parts_.shell.SetToolWindowsEnabled(true);
  parts_.shell.SetPlayerBarEnabled(true);
}

bool DefaultPanVolume::SongFileLoaded(const std::string& path) {
  // With the preference off, the && stops before any file is touched.
  return parts_.state.IsOn(Pref::Autosave) && LoadPviBesideSong(parts_.song, path);
}

bool DefaultPanVolume::SongFileSaved(const std::string& path) {
  return parts_.state.IsOn(Pref::Autosave) && SavePviBesideSong(parts_.song, path);
}

}  // namespace zym::app

#include "app/features/default_pan_volume.h"
#include "core/message_ids.h"

#include "core/pvi_file.h"

namespace zym::app {

void DefaultPanVolume::Register(CommandDispatch& dispatch) {
  // F3 arrives as the item's number: the table maps a key to its item.
  dispatch.Register(kCommand, [this](const CommandInfo&) { Open(); });
}

void DefaultPanVolume::Open() {
  if (parts_.Playing()) return;  // the song must not change under the sequencer
  DefaultPanVolumeModel model(parts_.song, parts_.state.current_file_name, parts_.state.untitled);
  DefaultPanVolumeRun run(model, chooser_, [this](const PanVolumeNotice& notice) {
    if (notice.why.empty())
      parts_.messages.ShowMessage(notice.text, notice.caption, MessageStyle::Plain);
    else
      parts_.messages.ShowFileFailure(notice.text, notice.caption, notice.file, notice.why);
  });
  parts_.shell.SetPlayerBarEnabled(false);
  parts_.shell.SetToolWindowsEnabled(false);
  parts_.dialogs.Run(run);
  parts_.shell.SetToolWindowsEnabled(true);
  parts_.shell.SetPlayerBarEnabled(true);
}

bool DefaultPanVolume::SongFileLoaded(const std::string& path) {
  if (!parts_.state.IsOn(Pref::Autosave) || !LoadPviBesideSong(parts_.song, path)) return false;
  parts_.state.known_files.Remember(*AutomaticPviPath(path));
  return true;
}

bool DefaultPanVolume::SongFileSaved(const std::string& path) {
  if (!parts_.state.IsOn(Pref::Autosave)) return false;
  const std::optional<std::string> pvi = AutomaticPviPath(path);
  if (!pvi) return false;
  // A .pvi that another program changed since this editor read or wrote it is not replaced
  // unasked; Save As writes the song's defaults to another file instead.
  std::string target = *pvi;
  if (parts_.state.known_files.ChangedByOthers(target)) {
    switch (parts_.messages.AskAboutChangedFile(target)) {
      case ChangedFileAnswer::kOverwrite:
        break;
      case ChangedFileAnswer::kSaveAs:
        if (const std::optional<std::string> chosen =
                chooser_.ChoosePviToSave(msg::kSavePviTitle, target))
          target = *chosen;
        else
          return false;
        break;
      case ChangedFileAnswer::kCancel:
        return false;
    }
  }
  if (WritePviFile(target, DefaultsOf(parts_.song), path) != PviStatus::kOk) return false;
  parts_.state.known_files.Remember(target);
  return true;
}

}  // namespace zym::app

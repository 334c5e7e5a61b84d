#include "app/features/default_pan_volume.h"

#include "core/message_ids.h"
#include "core/pvi_file.h"

namespace zym::app {

void DefaultPanVolume::Register(CommandDispatch& dispatch) {
  // F3 arrives as the item's number: the table maps a key to its item.
  dispatch.Register(kCommand, [this](const CommandInfo&) { Open(); });
}

void DefaultPanVolume::Open() {
  if (host_.Playing()) return;  // the song must not change under the sequencer
  DefaultPanVolumeModel model(song_, state_.current_file_name, state_.untitled);
  DefaultPanVolumeRun run(model, chooser_, [this](const PanVolumeNotice& notice) {
    if (notice.why.empty())
      messages_.ShowMessage(notice.text, notice.caption, MessageStyle::Plain);
    else
      messages_.ShowFileFailure(notice.text, notice.caption, notice.file, notice.why);
  });
  host_.RunModal(run, WhileOpen::kToolWindowsOff);
}

bool DefaultPanVolume::SongFileLoaded(const std::string& path) {
  if (!state_.IsOn(Pref::Autosave) || !LoadPviBesideSong(song_, path)) return false;
  state_.known_files.Remember(*AutomaticPviPath(path));
  return true;
}

bool DefaultPanVolume::SongFileSaved(const std::string& path) {
  if (!state_.IsOn(Pref::Autosave)) return false;
  const std::optional<std::string> pvi = AutomaticPviPath(path);
  if (!pvi) return false;
  // A .pvi that another program changed since this editor read or wrote it is not replaced
  // unasked; Save As writes the song's defaults to another file instead.
  std::string target = *pvi;
  if (state_.known_files.ChangedByOthers(target)) {
    switch (messages_.AskAboutChangedFile(target)) {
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
  if (WritePviFile(target, DefaultsOf(song_), path) != PviStatus::kOk) return false;
  state_.known_files.Remember(target);
  return true;
}

}  // namespace zym::app

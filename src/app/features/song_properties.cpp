#include "app/features/song_properties.h"

namespace zym::app {

void SongProperties::Register(CommandDispatch& dispatch) {
  // F2 arrives as the item's number: the table maps a key to its item.
  dispatch.Register(kCommand, [this](const CommandInfo&) { Open(); });
}

void SongProperties::Open() {
  // The dialog rebuilds voices and changes the header that the sequencer reads.
  if (host_.Playing()) return;
  SongPropertiesModel model(song_, precise_);
  bool committed = false;
  SongPropertiesRun run(
      model,
      [this, &model, &committed] {
        const SongPropertiesOk result = model.Ok(*this);
        for (const PropertiesNotice& notice : result.notices) Show(notice);
        committed = committed || result.close;
        return result.close;
      },
      [this](const PropertiesNotice& notice) { Show(notice); });
  host_.RunModal(run, WhileOpen::kToolWindowsOff);
  if (committed) host_.ShowInfo({});
}

// The selection and the message line stay: only the information text is cleared, on close.
void SongProperties::SongChanged() {
  host_.Redraw();
}

void SongProperties::Show(const PropertiesNotice& notice) {
  host_.ShowMessage(notice.text, notice.caption);
}

}  // namespace zym::app

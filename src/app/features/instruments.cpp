#include "app/features/instruments.h"

#include "view/wave_picture.h"

namespace zym::app {

void Instruments::Register(CommandDispatch& dispatch) {
  // F1 arrives as the item's number: the table maps a key to its item.
  dispatch.Register(cmd::kInstrumentsDialog, [this](const CommandInfo&) { Open(); });
}

void Instruments::Open() {
  if (parts_.Playing()) return;
  // Drawn at every opening from the table the voices use, so it shows what sounds.
  const WaveTable& waves = parts_.engine.Waves();
  InstrumentsRun run(parts_.song, memory_, *this, DrawWavePicture([&waves](int n) {
                       return std::span<const int8_t>(waves.Waveform(n));
                     }));
  parts_.shell.SetPlayerBarEnabled(false);
  parts_.shell.SetToolWindowsEnabled(false);
  const DialogAnswer answer = parts_.dialogs.Run(run);
  run.model.Finish(answer);
  parts_.shell.SetToolWindowsEnabled(true);
  parts_.shell.SetPlayerBarEnabled(true);
}

}  // namespace zym::app

#include "app/features/instruments.h"

#include "view/wave_picture.h"

namespace zym::app {

void Instruments::Register(CommandDispatch& dispatch) {
  // F1 arrives as the item's number: the table maps a key to its item.
  dispatch.Register(cmd::kInstrumentsDialog, [this](const CommandInfo&) { Open(); });
}

void Instruments::Open() {
  if (host_.Playing()) return;
  // Drawn at every opening from the table the voices use, so it shows what sounds.
  const WaveTable& waves = engine_.Waves();
  InstrumentsRun run(song_, memory_, *this, DrawWavePicture([&waves](int n) {
                       return std::span<const int8_t>(waves.Waveform(n));
                     }));
  // Finished while the tool windows are still off, as the window would have ended it.
  host_.RunModal(run, WhileOpen::kToolWindowsOff,
                 [&run](DialogAnswer answer) { run.model.Finish(answer); });
}

}  // namespace zym::app

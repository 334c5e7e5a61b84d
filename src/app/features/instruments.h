// The Instruments dialog as the editor opens it: the "Instruments..." item (40005) and its
// key F1 (40027), and the track bar's "Tr" button, only while the song is stopped. The three
// tool windows are off while it is open. UI thread.
#pragma once

#include <string_view>

#include "app/commands/command_dispatch.h"
#include "app/commands/command_ids.h"
#include "app/features/dialogs.h"
#include "app/features/history.h"
#include "app/features/song_dialog_host.h"
#include "dialog_models/instruments_model.h"

namespace zym::app {

class Instruments final : public InstrumentsHost {
 public:
  Instruments(SongData& song, SoundEngine& engine, SongDialogHost& host, History& history)
      : song_(song), engine_(engine), host_(host), history_(history) {}
  void Register(CommandDispatch& dispatch);
  // Shows the dialog until Save or Cancel; nothing while the song plays.
  void Open();

  // The preview key and list layout kept between openings.
  const InstrumentsMemory& Memory() const { return memory_; }

  // InstrumentsHost
  void StopAllNotes() override { engine_.StopAllNotes(); }
  void MakeMelodyVoice(int track, int waveform, int pipi) override {
    engine_.MakeMelodyVoice(track, waveform, pipi);
  }
  void RebuildDrumVoice(int drum, int instrument) override {
    engine_.RebuildDrumVoice(drum, instrument);
  }
  void PreviewNote(int key, int track, int freq, int milliseconds) override {
    engine_.PreviewNote(key, track, freq, milliseconds);
  }
  void PianoNoteOn(int key, int track, int freq, int pair) override {
    engine_.PianoNoteOn(key, track, freq, pair);
  }
  void TakeSnapshot() override { history_.Snapshot(); }
  void ShowMessage(int text, int caption) override { host_.ShowMessage(text, caption); }

 private:
  SongData& song_;
  SoundEngine& engine_;
  SongDialogHost& host_;
  History& history_;
  InstrumentsMemory memory_;
};

}  // namespace zym::app

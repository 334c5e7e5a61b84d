// The Instruments dialog as the editor opens it: the "Instruments..." item (40005) and its
// key F1 (40027), and the track bar's "Tr" button, only while the song is stopped. The three
// tool windows are off while it is open. UI thread.
#pragma once

#include <string_view>

#include "app/commands/command_dispatch.h"
#include "app/commands/command_ids.h"
#include "app/features/dialogs.h"
#include "app/features/editor_parts.h"
#include "app/features/history.h"
#include "dialog_models/instruments_model.h"

namespace zym::app {

class Instruments final : public InstrumentsHost {
 public:
  Instruments(EditorParts& parts, History& history) : parts_(parts), history_(history) {}
  void Register(CommandDispatch& dispatch);
  // Shows the dialog until Save or Cancel; nothing while the song plays.
  void Open();

  // The preview key and list layout kept between openings.
  const InstrumentsMemory& Memory() const { return memory_; }

  // InstrumentsHost
  void StopAllNotes() override { parts_.engine.StopAllNotes(); }
  void MakeMelodyVoice(int track, int waveform, int pipi) override {
    parts_.engine.MakeMelodyVoice(track, waveform, pipi);
  }
  void RebuildDrumVoice(int drum, int instrument) override {
    parts_.engine.RebuildDrumVoice(drum, instrument);
  }
  void PreviewNote(int key, int track, int freq, int milliseconds) override {
    parts_.engine.PreviewNote(key, track, freq, milliseconds);
  }
  void PianoNoteOn(int key, int track, int freq, int pair) override {
    parts_.engine.PianoNoteOn(key, track, freq, pair);
  }
  void TakeSnapshot() override { history_.Snapshot(); }
  void ShowMessage(int text, int caption) override {
    parts_.messages.ShowMessage(text, caption, MessageStyle::Plain);
  }

 private:
  EditorParts& parts_;
  History& history_;
  InstrumentsMemory memory_;
};

}  // namespace zym::app

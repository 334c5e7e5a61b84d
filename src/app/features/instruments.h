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
#include "app/features/instruments_model.h"

namespace zym::app {

// The dialog as the presenter shows it: the window works on `model` and ends it with Save or
// Cancel; whichever it did not, the feature does by the presenter's answer.
class InstrumentsRun final : public DialogModel {
 public:
  static constexpr std::string_view kName = "DLGWAVE";
  InstrumentsRun(SongData& song, InstrumentsMemory& memory, InstrumentsHost& host, Surface picture)
      : model(song, memory, host, std::move(picture)) {}
  std::string_view Name() const override { return kName; }

  InstrumentsModel model;
};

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

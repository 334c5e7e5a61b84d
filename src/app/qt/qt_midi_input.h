// MIDI keyboard input in the Qt editor: the system port (or one a test hands in), whose
// notes are drained on the UI thread as they arrive, the port list reread when the sequencer
// announces a change (or, where it cannot, when the window is active again), the
// Preferences > MIDI Input submenu and the Step Input item. The work itself is MidiInput's.
#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "app/features/edit_gate.h"
#include "app/features/midi_input.h"
#include "app/features/shell.h"
#include "core/song_data.h"
#include "sound/sound_engine.h"

class QAction;
class QMenu;
class QObject;
class QSocketNotifier;
class QWidget;

namespace zym::app {

class EditorLinks;
class StepInput;
class CommandMenu;

// The menu bar's Preferences menu; null when it has none.
QMenu* PreferencesMenu(const CommandMenu& menu);

class QtMidiInput final : public MidiInputHost {
 public:
  // What the notes reach: the engine sounds them, `step` writes them, `links` answers as the
  // keyboard piano does and lights them; `shell` shows the port's news.
  struct Refs {
    const SongData& song;
    SoundEngine& engine;
    Shell& shell;
    EditGate& gate;
    StepInput& step;
    EditorLinks& links;
  };
  // `port` null: the system's MIDI input. `preferences` is the menu the items go into.
  QtMidiInput(const Refs& refs, QWidget* owner, QMenu* preferences, midi_in::MidiInputPort* port);
  ~QtMidiInput() override;

  // The settings' choice; opens what it names, listens for notes and starts the port watch.
  void Start(const std::string& port_choice, bool step_input);
  MidiInput& Model() { return *model_; }
  QMenu* Submenu() const { return submenu_; }
  QAction* StepInputAction() const { return step_action_; }
  // The work of the notifications, callable by tests.
  void Drain();
  void Poll() { model_->Poll(); }
  // The step cursor (StepInput's).
  int32_t Cursor() const;

 private:
  // The port's thread: a note is waiting.
  static void Arrived(void* self);
  void WatchPorts();
  void RebuildSubmenu();

  // MidiInputHost
  bool KeysAllowed() const override;
  bool Playing() const override;
  bool MayEdit() const override;
  int CurrentTrack() const override;
  void MidiNoteOn(int key, int track, int pair, int volume) override;
  void MidiNoteOff(int key, int track, int pair) override;
  void MidiLitKeysChanged() override;
  void ShowStatus(const std::string& text) override;
  int32_t CursorStep() const override { return Cursor(); }
  int DrawnLength() const override;
  void PlaceStepNote(int32_t step, int key, int length, int volume) override;
  void SetCursorStep(int32_t step) override;

  const SongData& song_;
  SoundEngine& engine_;
  Shell& shell_;
  EditGate& gate_;
  StepInput& step_;
  EditorLinks& links_;
  std::unique_ptr<midi_in::MidiInputPort> own_port_;
  std::unique_ptr<MidiInput> model_;
  QMenu* submenu_ = nullptr;  // owned by the Preferences menu
  QAction* step_action_ = nullptr;
  midi_in::MidiInputPort* port_ = nullptr;
  std::unique_ptr<QObject> drain_context_;  // queued drains die with it
  std::atomic<bool> drain_queued_{false};
  QWidget* owner_ = nullptr;
  QSocketNotifier* port_watch_ = nullptr;  // null until Start, and without announcements
};

}  // namespace zym::app

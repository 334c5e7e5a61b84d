// Notes from a MIDI keyboard: they sound on the current track through the keyboard piano's
// voices at their own pitch, light their keys on the key column, and with Step Input on and
// the song open to edits (stopped, or playing with "Edit While Playing") each one is written
// at the cursor step. Also the Preferences > MIDI Input
// choice (None, Automatic or a named port) and a port that comes and goes. Qt-free; the
// editor calls Poll on a timer and Drain whenever notes may have arrived. UI thread.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "midi_in/midi_input_port.h"

namespace zym::app {

inline constexpr char kMidiPortNone[] = "None";
inline constexpr char kMidiPortAutomatic[] = "Automatic";
// MIDI note 69 (A, 440 Hz) is piano key 45; the score has keys 0 .. 95.
inline constexpr int kMidiNoteOfKey0 = 24;
inline constexpr int kMidiKeyCount = 96;

// What MIDI input asks of the editor; the tests record it.
class MidiInputHost {
 public:
  virtual ~MidiInputHost() = default;
  // The computer keyboard's rule: not playing, or "Allow Keyboard During Playback" on.
  virtual bool KeysAllowed() const = 0;
  virtual bool Playing() const = 0;
  // Whether a step note may be written now: stopped, or playing with editing allowed.
  virtual bool MayEdit() const = 0;
  virtual int CurrentTrack() const = 0;
  // `volume` 0 .. 254 from the velocity.
  virtual void MidiNoteOn(int key, int track, int pair, int volume) = 0;
  virtual void MidiNoteOff(int key, int track, int pair) = 0;
  // Redraw the key column from MidiInput::LitKeys.
  virtual void MidiLitKeysChanged() = 0;
  virtual void ShowStatus(const std::string& text) = 0;
  // Step input: the cursor step, the length a new note gets, and one undoable placement.
  virtual int32_t CursorStep() const = 0;
  virtual int DrawnLength() const = 0;
  virtual void PlaceStepNote(int32_t step, int key, int length, int volume) = 0;
  virtual void SetCursorStep(int32_t step) = 0;
};

struct MidiMenuEntry {
  std::string label;  // "None", "Automatic" or a port's name
  bool checked = false;
};

class MidiInput {
 public:
  MidiInput(MidiInputHost& host, midi_in::MidiInputPort& port) : host_(host), port_(port) {}

  // The settings (section MIDI_INPUT): Port is "None", "Automatic" (also for an empty or
  // missing value) or a port name; StepInput is off by default.
  void LoadChoice(const std::string& port_choice, bool step_input);
  const std::string& Choice() const { return choice_; }
  bool StepInput() const { return step_input_; }
  void SetStepInput(bool on) { step_input_ = on; }

  // The submenu: None, Automatic, then one entry per port seen at the last Poll; the chosen
  // entry checked. A chosen port that is gone is still listed, so the choice stays visible.
  std::vector<MidiMenuEntry> MenuEntries() const;
  // Picks a submenu entry by its label and opens what it names.
  void Choose(const std::string& label);

  // Rereads the port list: a port that disappeared is closed quietly and reopened when it is
  // back. The first failure of a port the user named (no MIDI system, not connected, cannot
  // be opened) is shown once, in our words; Automatic and None say nothing.
  void Poll();
  // Plays, lights and step-enters every note received since the last call.
  void Drain();
  // Ends every sounding MIDI note (the window lost the keyboard, playback started ...).
  void ReleaseAll();

  const std::array<uint8_t, kMidiKeyCount>& LitKeys() const { return lit_; }
  const std::vector<midi_in::PortInfo>& Ports() const { return ports_; }

  // Key of a MIDI note, -1 outside the score's keys.
  static int KeyOfNote(int note);
  // The step-entry volume of a velocity: twice it, at most 254.
  static int VolumeOfVelocity(int velocity);

 private:
  // The port the choice names among those present; empty for none.
  std::string WantedPort() const;
  // A port chosen by name, not None or Automatic.
  bool NamedChoice() const;
  void Reconnect();
  void Fail(const std::string& text);
  void NoteOn(int key, int velocity);
  void NoteOff(int key);

  MidiInputHost& host_;
  midi_in::MidiInputPort& port_;
  std::string choice_ = kMidiPortAutomatic;
  bool step_input_ = false;
  std::vector<midi_in::PortInfo> ports_;
  bool failure_shown_ = false;
  int pair_toggle_ = 0;
  std::array<int8_t, kMidiKeyCount> pairs_ = Unpaired();
  std::array<int8_t, kMidiKeyCount> tracks_{};
  std::array<uint8_t, kMidiKeyCount> lit_{};

  static std::array<int8_t, kMidiKeyCount> Unpaired() {
    std::array<int8_t, kMidiKeyCount> a{};
    a.fill(-1);
    return a;
  }
};

}  // namespace zym::app

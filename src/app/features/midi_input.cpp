#include "app/features/midi_input.h"

#include <algorithm>

#include "core/own_texts.h"

namespace zym::app {

int MidiInput::KeyOfNote(int note) {
  const int key = note - kMidiNoteOfKey0;
  return key >= 0 && key < kMidiKeyCount ? key : -1;
}

int MidiInput::VolumeOfVelocity(int velocity) {
  return std::clamp(2 * velocity, 0, 254);
}

void MidiInput::LoadChoice(const std::string& port_choice, bool step_input) {
  choice_ = port_choice.empty() ? std::string(kMidiPortAutomatic) : port_choice;
  step_input_ = step_input;
}

std::vector<MidiMenuEntry> MidiInput::MenuEntries() const {
  std::vector<MidiMenuEntry> entries{{kMidiPortNone, choice_ == kMidiPortNone},
                                     {kMidiPortAutomatic, choice_ == kMidiPortAutomatic}};
  bool listed = choice_ == kMidiPortNone || choice_ == kMidiPortAutomatic;
  for (const midi_in::PortInfo& p : ports_) {
    entries.push_back({p.name, p.name == choice_});
    listed = listed || p.name == choice_;
  }
  if (!listed) entries.push_back({choice_, true});
  return entries;
}

void MidiInput::Choose(const std::string& label) {
  choice_ = label.empty() ? std::string(kMidiPortAutomatic) : label;
  ReleaseAll();
  port_.Close();
  // A new choice may fail in its own way: say so again.
  failure_shown_ = false;
  Reconnect();
}

std::string MidiInput::WantedPort() const {
  if (choice_ == kMidiPortNone) return {};
  for (const midi_in::PortInfo& p : ports_) {
    if (choice_ == kMidiPortAutomatic ? !p.software_through : p.name == choice_) return p.name;
  }
  return {};
}

void MidiInput::Fail(const std::string& text) {
  if (failure_shown_) return;
  failure_shown_ = true;
  host_.ShowStatus(text);
}

bool MidiInput::NamedChoice() const {
  return choice_ != kMidiPortNone && choice_ != kMidiPortAutomatic;
}

void MidiInput::Poll() {
  if (!port_.Available()) {
    ports_.clear();
    // Automatic asks for nothing in particular: a machine without MIDI is no news.
    if (NamedChoice()) Fail(FillOwnText(OwnText::kMidiNoSystem, {choice_}));
    return;
  }
  ports_ = port_.ListPorts();
  Reconnect();
}

void MidiInput::Reconnect() {
  if (!port_.Available()) {
    Poll();
    return;
  }
  const std::string wanted = WantedPort();
  const std::string open = port_.OpenName();
  if (open == wanted && !open.empty()) return;
  if (!open.empty()) {
    // Gone, or no longer the choice: its held notes will never be released. A device that
    // was working and went away is no failure to report.
    failure_shown_ = true;
    ReleaseAll();
    port_.Close();
  }
  if (wanted.empty()) {
    if (NamedChoice()) Fail(FillOwnText(OwnText::kMidiPortAbsent, {choice_}));
    return;
  }
  // The library's own words name its internals, not what the user can do: ours only.
  if (!port_.Open(wanted) && NamedChoice()) Fail(FillOwnText(OwnText::kMidiPortFailed, {wanted}));
}

void MidiInput::Drain() {
  while (const auto e = port_.PollNote()) {
    const int key = KeyOfNote(e->note);
    if (key < 0) continue;
    if (e->on)
      NoteOn(key, e->velocity);
    else
      NoteOff(key);
  }
}

void MidiInput::NoteOn(int key, int velocity) {
  const size_t k = static_cast<size_t>(key);
  // A second press without a release (two keyboards, a lost off) ends the first.
  if (pairs_[k] >= 0) NoteOff(key);
  if (step_input_ && host_.MayEdit()) {
    const int32_t step = host_.CursorStep();
    const int length = std::max(1, host_.DrawnLength());
    host_.PlaceStepNote(step, key, length, VolumeOfVelocity(velocity));
    host_.SetCursorStep(step + length);
  }
  if (!host_.KeysAllowed()) return;
  const int pair = pair_toggle_;
  pair_toggle_ = 1 - pair;
  const int track = host_.CurrentTrack();
  pairs_[k] = static_cast<int8_t>(pair);
  tracks_[k] = static_cast<int8_t>(track);
  host_.MidiNoteOn(key, track, pair, VolumeOfVelocity(velocity));
  lit_[k] = 1;
  host_.MidiLitKeysChanged();
}

void MidiInput::NoteOff(int key) {
  const size_t k = static_cast<size_t>(key);
  if (pairs_[k] < 0) return;  // its press was refused: nothing of its own sounds
  // On the track it began on, even if the current track changed while it was held.
  host_.MidiNoteOff(key, tracks_[k], pairs_[k]);
  pairs_[k] = -1;
  lit_[k] = 0;
  host_.MidiLitKeysChanged();
}

void MidiInput::ReleaseAll() {
  for (int key = 0; key < kMidiKeyCount; ++key) NoteOff(key);
}

}  // namespace zym::app

// Live MIDI input behind one small interface: the ports there are, one of them open, and the
// note messages it sent. The system port (RtMidi over the ALSA sequencer) delivers on its own
// thread, which only pushes into a lock-free ring and says so; the UI thread drains the ring. Tests
// use FakeMidiInput. No Qt, no RtMidi types here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace zym::midi_in {

struct PortInfo {
  std::string name;
  // A port that only passes on what other programs send (ALSA's "Midi Through"): never the
  // automatic choice, since nothing is played into it by hand.
  bool software_through = false;
  bool operator==(const PortInfo&) const = default;
};

// A note on with velocity 1 .. 127, or a note off (velocity 0; a note on with velocity 0 is
// reported as an off).
struct NoteEvent {
  uint8_t note = 0;
  uint8_t velocity = 0;
  bool on = false;
  bool operator==(const NoteEvent&) const = default;
};

class MidiInputPort {
 public:
  virtual ~MidiInputPort() = default;
  // False when the system has no MIDI sequencer (or no permission to it); Error() says why.
  virtual bool Available() const = 0;
  // The ports now present; empty when not Available.
  virtual std::vector<PortInfo> ListPorts() = 0;
  // Opens the port of that name (closing any other); false, with Error() set, on failure.
  virtual bool Open(const std::string& name) = 0;
  virtual void Close() = 0;
  // The name of the open port; empty when none is open.
  virtual std::string OpenName() const = 0;
  // The next note message received, oldest first. UI thread.
  virtual std::optional<NoteEvent> PollNote() = 0;
  virtual std::string Error() const = 0;
  // `arrived` runs after each note is queued, on whichever thread delivers it, so that the UI
  // thread can be woken instead of polling. It must not block. Null: none.
  virtual void SetArrivalHandler(void (*arrived)(void*), void* user) {
    (void)arrived;
    (void)user;
  }
  // A file descriptor that becomes readable when ports may have come or gone (the
  // sequencer's announcements), so that the UI thread sleeps until then instead of rereading
  // the list on a timer; -1 when the port list cannot be watched. UI thread.
  virtual int PortChangeDescriptor() { return -1; }
  // Takes what made the descriptor readable; the caller then rereads the list. UI thread.
  virtual void TakePortChanges() {}
};

// Reads one raw MIDI message: note on (0x9n) and note off (0x8n) of any channel; nothing for
// every other message, running status included (RtMidi hands over whole messages).
std::optional<NoteEvent> ParseNoteMessage(const uint8_t* bytes, size_t size);

// A port name as the system gives it, without the trailing client:port address, which can
// change when a device is plugged in again.
std::string StablePortName(const std::string& system_name);

// A port that only passes on what other programs send ("Midi Through ...").
bool IsSoftwareThrough(const std::string& name);

// A port as the sequencer lists it.
struct SequencerPort {
  int client = 0;
  std::string client_name;
  std::string port_name;
  bool speaks_midi = false;  // a MIDI, synth or application port
  bool readable = false;     // others may read from it and subscribe to it
};
// The ports a MIDI input can be opened on, by their stable names ("client:port", as
// StablePortName gives RtMidi's), in the sequencer's order.
std::vector<PortInfo> InputPorts(std::span<const SequencerPort> ports);

// The computer's MIDI input through RtMidi on the ALSA sequencer. Never null; a system
// without a sequencer gives a port that is not Available.
std::unique_ptr<MidiInputPort> MakeSystemMidiInput();

}  // namespace zym::midi_in

// The module's MIDI input: RtMidi on the ALSA sequencer.
#include <RtMidi.h>

#include <atomic>
#include <exception>
#include <thread>

#include "midi_in/midi_module.h"
#include "sound/spsc_ring.h"

namespace zym::midi_in {

namespace {

class RtMidiInput final : public MidiInputPort {
 public:
  // The sequencer is opened at the first call: opening it reads the whole ALSA configuration,
  // which a start-up need not wait for.
  RtMidiInput() = default;
  ~RtMidiInput() override { Close(); }

  bool Available() const override {
    Init();
    return in_ != nullptr;
  }

  std::vector<PortInfo> ListPorts() override {
    std::vector<PortInfo> ports;
    if (!Available()) return ports;
    const unsigned count = in_->getPortCount();
    for (unsigned i = 0; i < count; ++i) {
      const std::string name = StablePortName(in_->getPortName(i));
      if (name.empty()) continue;  // vanished between the count and the name
      ports.push_back({name, IsSoftwareThrough(name)});
    }
    return ports;
  }

  bool Open(const std::string& name) override {
    Close();
    if (!Available()) return false;
    const unsigned count = in_->getPortCount();
    for (unsigned i = 0; i < count; ++i) {
      if (StablePortName(in_->getPortName(i)) != name) continue;
      error_.clear();
      try {
        in_->openPort(i, "Zymbala Input");
      } catch (const std::exception& e) {
        error_ = e.what();
      }
      if (!in_->isPortOpen()) {
        if (error_.empty()) error_ = "cannot open " + name;
        return false;
      }
      in_->setCallback(&RtMidiInput::OnMessage, this);
      open_ = name;
      return true;
    }
    error_ = "no MIDI port " + name;
    return false;
  }

  void Close() override {
    if (!in_ || open_.empty()) return;
    in_->cancelCallback();
    in_->closePort();
    open_.clear();
  }

  std::string OpenName() const override { return open_; }

  std::optional<NoteEvent> PollNote() override { return ring_.Pop(); }

  std::string Error() const override {
    Init();
    return error_;
  }

  void SetArrivalHandler(void (*arrived)(void*), void* user) override {
    arrival_user_.store(user, std::memory_order_relaxed);
    arrived_.store(arrived, std::memory_order_release);
  }

 private:
  void Init() const {
    if (tried_) return;
    tried_ = true;
    try {
      in_ = std::make_unique<RtMidiIn>(RtMidi::LINUX_ALSA, "Zymbala");
      // Errors after construction (a device unplugged mid-read) come here, not as
      // exceptions on RtMidi's thread.
      in_->setErrorCallback(&RtMidiInput::OnError, const_cast<RtMidiInput*>(this));
      in_->ignoreTypes(true, true, true);
    } catch (const std::exception& e) {
      in_.reset();
      error_ = e.what();
    }
  }

  // RtMidi's input thread: no allocation, no lock; a full ring drops the note.
  static void OnMessage(double, std::vector<unsigned char>* message, void* self) {
    if (message == nullptr) return;
    auto* input = static_cast<RtMidiInput*>(self);
    if (auto e = ParseNoteMessage(message->data(), message->size()); e && input->ring_.Push(*e))
      if (auto* arrived = input->arrived_.load(std::memory_order_acquire))
        arrived(input->arrival_user_.load(std::memory_order_relaxed));
  }
  // Errors of the calls made from here arrive on the UI thread and are kept; one raised on
  // RtMidi's own thread is dropped, since the UI thread may be reading the text. Warnings
  // are ignored.
  static void OnError(RtMidiError::Type type, const std::string& text, void* self) {
    if (type == RtMidiError::WARNING || type == RtMidiError::DEBUG_WARNING) return;
    auto* input = static_cast<RtMidiInput*>(self);
    if (std::this_thread::get_id() == input->owner_) input->error_ = text;
  }

  const std::thread::id owner_ = std::this_thread::get_id();
  mutable std::unique_ptr<RtMidiIn> in_;
  mutable bool tried_ = false;
  std::string open_;
  mutable std::string error_;
  SpscRing<NoteEvent, 256> ring_;
  std::atomic<void (*)(void*)> arrived_{nullptr};
  std::atomic<void*> arrival_user_{nullptr};
};

}  // namespace

}  // namespace zym::midi_in

extern "C" __attribute__((visibility("default"))) const zym::midi_in::MidiModule*
zym_midi_module() {
  static const zym::midi_in::MidiModule module{
      zym::midi_in::kMidiModuleAbi, []() -> std::unique_ptr<zym::midi_in::MidiInputPort> {
        return std::make_unique<zym::midi_in::RtMidiInput>();
      }};
  return &module;
}

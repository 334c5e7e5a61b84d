// The system's MIDI input as the program sees it: the module's RtMidi port, made at the first
// call that needs it, and the port list and the sequencer's announcements from here.
#include <cerrno>
#include <type_traits>

#include "midi_in/alsa_port_watch.h"
#include "midi_in/midi_module.h"
#include "module_loader/module_loader.h"

namespace zym::midi_in {
namespace {

// The loader reads the ABI number as the table's first field.
static_assert(std::is_standard_layout_v<MidiModule>);

const MidiModule* LoadedMidiModule(std::string* why) {
  return static_cast<const MidiModule*>(
      LoadModule(kMidiModuleName, kMidiModuleEntry, kMidiModuleAbi, why));
}

// Lists and watches the ports through its own light client; RtMidi's module is loaded, and
// its sequencer opened (with ALSA's whole configuration), only when a port is to be opened.
class SystemMidiInput final : public MidiInputPort {
 public:
  bool Available() const override {
    if (!module_there_) module_there_ = port_ || ModuleIsThere(kMidiModuleName, &why_);
    if (!module_there_) return false;
    if (Watch()) return true;
    return !no_sequencer_ && Port() && port_->Available();
  }
  std::vector<PortInfo> ListPorts() override {
    if (!Available()) return {};
    if (watch_) return InputPorts(watch_->Ports());
    return port_->ListPorts();
  }
  bool Open(const std::string& name) override { return Available() && Port() && port_->Open(name); }
  void Close() override {
    if (port_) port_->Close();
  }
  std::string OpenName() const override { return port_ ? port_->OpenName() : std::string(); }
  std::optional<NoteEvent> PollNote() override { return port_ ? port_->PollNote() : std::nullopt; }
  std::string Error() const override {
    if (!Available() && (!port_ || no_sequencer_)) return why_;
    return port_ ? port_->Error() : std::string();
  }
  void SetArrivalHandler(void (*arrived)(void*), void* user) override {
    arrived_ = arrived;
    arrival_user_ = user;
    if (port_) port_->SetArrivalHandler(arrived, user);
  }
  int PortChangeDescriptor() override { return Available() && watch_ ? watch_->Descriptor() : -1; }
  void TakePortChanges() override {
    if (watch_) watch_->Take();
  }

 private:
  // The module's port, made once; null (with why_ said) without the module.
  bool Port() const {
    if (!tried_) {
      tried_ = true;
      if (const MidiModule* module = LoadedMidiModule(&why_)) {
        port_ = module->make_port();
        if (arrived_) port_->SetArrivalHandler(arrived_, arrival_user_);
      }
    }
    return port_ != nullptr;
  }
  // The light client, opened once; null where it cannot be, and then RtMidi lists the ports,
  // unless there is no sequencer at all.
  AlsaPortWatch* Watch() const {
    if (!watch_tried_) {
      watch_tried_ = true;
      int error = 0;
      watch_ = AlsaPortWatch::Open(&error);
      no_sequencer_ = error == -ENOENT || error == -ENODEV;
      if (no_sequencer_) why_ = "no MIDI sequencer on this system";
    }
    return watch_.get();
  }

  mutable bool module_there_ = false;
  mutable bool tried_ = false;
  mutable std::unique_ptr<MidiInputPort> port_;
  mutable std::string why_;
  void (*arrived_)(void*) = nullptr;
  void* arrival_user_ = nullptr;
  mutable bool watch_tried_ = false;
  mutable bool no_sequencer_ = false;
  mutable std::unique_ptr<AlsaPortWatch> watch_;  // null: the list is reread only when asked
};

}  // namespace

std::unique_ptr<MidiInputPort> MakeSystemMidiInput() {
  return std::make_unique<SystemMidiInput>();
}

}  // namespace zym::midi_in

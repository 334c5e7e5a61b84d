// A MIDI input the tests drive: ports appear and vanish, notes arrive on demand. Header-only
// so that any model test can use it without linking the system backend.
#pragma once

#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <utility>

#include "midi_in/midi_input_port.h"

namespace zym::midi_in {

class FakeMidiInput final : public MidiInputPort {
 public:
  // `watchable` false: a sequencer whose announcements cannot be had.
  explicit FakeMidiInput(bool available = true, bool watchable = true)
      : available_(available), watchable_(watchable) {}
  ~FakeMidiInput() override {
    if (change_fd_ >= 0) close(change_fd_);
  }
  FakeMidiInput(const FakeMidiInput&) = delete;
  FakeMidiInput& operator=(const FakeMidiInput&) = delete;

  // --- the test's side ---
  void SetPorts(std::vector<PortInfo> ports) {
    ports_ = std::move(ports);
    // A vanished device stops delivering, as the system's would.
    if (!open_.empty() && std::none_of(ports_.begin(), ports_.end(),
                                       [&](const PortInfo& p) { return p.name == open_; }))
      lost_ = true;
    // Announced, as the sequencer announces a port that starts or exits.
    if (change_fd_ >= 0) {
      const uint64_t one = 1;
      (void)!write(change_fd_, &one, sizeof one);
    }
  }
  // How often the list was read: a watch that polls reads it without any change.
  int list_count() const { return list_count_; }
  void FailNextOpen(std::string error) { open_error_ = std::move(error); }
  // Queued only while a port is open and present, as a real device's messages would be.
  void Send(uint8_t note, uint8_t velocity) {
    if (open_.empty() || lost_) return;
    queue_.push_back({note, velocity, velocity != 0});
    if (arrived_) arrived_(arrival_user_);
  }
  void SendOff(uint8_t note) { Send(note, 0); }
  int open_count() const { return open_count_; }

  // --- MidiInputPort ---
  bool Available() const override { return available_; }
  std::vector<PortInfo> ListPorts() override {
    ++list_count_;
    return available_ ? ports_ : std::vector<PortInfo>{};
  }
  bool Open(const std::string& name) override {
    Close();
    if (!available_) return false;
    if (!open_error_.empty()) {
      error_ = std::exchange(open_error_, {});
      return false;
    }
    if (std::none_of(ports_.begin(), ports_.end(),
                     [&](const PortInfo& p) { return p.name == name; })) {
      error_ = "no port " + name;
      return false;
    }
    open_ = name;
    lost_ = false;
    ++open_count_;
    return true;
  }
  void Close() override {
    open_.clear();
    lost_ = false;
    queue_.clear();
  }
  std::string OpenName() const override { return open_; }
  std::optional<NoteEvent> PollNote() override {
    if (queue_.empty()) return std::nullopt;
    NoteEvent e = queue_.front();
    queue_.pop_front();
    return e;
  }
  std::string Error() const override { return available_ ? error_ : "no MIDI sequencer"; }
  void SetArrivalHandler(void (*arrived)(void*), void* user) override {
    arrived_ = arrived;
    arrival_user_ = user;
  }
  int PortChangeDescriptor() override {
    if (available_ && watchable_ && change_fd_ < 0)
      change_fd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    return change_fd_;
  }
  void TakePortChanges() override {
    uint64_t count = 0;
    if (change_fd_ >= 0) (void)!read(change_fd_, &count, sizeof count);
  }

 private:
  bool available_;
  bool watchable_;
  std::vector<PortInfo> ports_;
  std::string open_;
  bool lost_ = false;
  std::string open_error_;
  std::string error_;
  std::deque<NoteEvent> queue_;
  int open_count_ = 0;
  int list_count_ = 0;
  int change_fd_ = -1;
  void (*arrived_)(void*) = nullptr;
  void* arrival_user_ = nullptr;
};

}  // namespace zym::midi_in

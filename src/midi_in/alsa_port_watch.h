// The ALSA sequencer's announcements of ports that start and exit, through a client of our
// own: its descriptor is readable when the port list may have changed; and the port list
// itself. The client is opened with a configuration of its own, one line long, so that neither
// ALSA's configuration files nor the sound-server plugins they name are read for it: that
// waits until a port is opened. Inside this layer.
#pragma once

#include <memory>
#include <vector>

#include "midi_in/midi_input_port.h"

namespace zym::midi_in {

class AlsaPortWatch {
 public:
  // Null when the sequencer cannot be opened or will not send its announcements; `error`
  // then has the system's (negative) error number, -ENOENT where there is no sequencer.
  static std::unique_ptr<AlsaPortWatch> Open(int* error = nullptr);
  ~AlsaPortWatch();
  AlsaPortWatch(const AlsaPortWatch&) = delete;
  AlsaPortWatch& operator=(const AlsaPortWatch&) = delete;

  int Descriptor() const { return descriptor_; }
  // Reads every announcement waiting, so that the descriptor is quiet again.
  void Take();
  // Every port of every client, in the sequencer's order.
  std::vector<SequencerPort> Ports() const;

 private:
  struct Client;
  explicit AlsaPortWatch(Client* client, int descriptor);
  Client* client_;
  int descriptor_;
};

}  // namespace zym::midi_in

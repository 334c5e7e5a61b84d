// The ALSA sequencer's announcements of ports that start and exit, through a client of our
// own: its descriptor is readable when the port list may have changed. Inside this layer.
#pragma once

#include <memory>

namespace zym::midi_in {

class AlsaPortWatch {
 public:
  // Null when the sequencer cannot be opened or will not send its announcements.
  static std::unique_ptr<AlsaPortWatch> Open();
  ~AlsaPortWatch();
  AlsaPortWatch(const AlsaPortWatch&) = delete;
  AlsaPortWatch& operator=(const AlsaPortWatch&) = delete;

  int Descriptor() const { return descriptor_; }
  // Reads every announcement waiting, so that the descriptor is quiet again.
  void Take();

 private:
  struct Client;
  explicit AlsaPortWatch(Client* client, int descriptor);
  Client* client_;
  int descriptor_;
};

}  // namespace zym::midi_in

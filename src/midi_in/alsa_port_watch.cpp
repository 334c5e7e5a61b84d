#include "midi_in/alsa_port_watch.h"

#include <alsa/asoundlib.h>
#include <poll.h>

#include <cerrno>

namespace zym::midi_in {

struct AlsaPortWatch::Client {
  snd_seq_t* seq = nullptr;
};

std::unique_ptr<AlsaPortWatch> AlsaPortWatch::Open() {
  snd_seq_t* seq = nullptr;
  if (snd_seq_open(&seq, "default", SND_SEQ_OPEN_INPUT, SND_SEQ_NONBLOCK) < 0) return nullptr;
  snd_seq_set_client_name(seq, "Zymbala port watch");
  // Not listed to other programs: nothing is to be played into it.
  const int port = snd_seq_create_simple_port(seq, "announcements",
                                              SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_NO_EXPORT,
                                              SND_SEQ_PORT_TYPE_APPLICATION);
  pollfd descriptor{};
  if (port < 0 ||
      snd_seq_connect_from(seq, port, SND_SEQ_CLIENT_SYSTEM, SND_SEQ_PORT_SYSTEM_ANNOUNCE) < 0 ||
      snd_seq_poll_descriptors(seq, &descriptor, 1, POLLIN) != 1) {
    snd_seq_close(seq);
    return nullptr;
  }
  return std::unique_ptr<AlsaPortWatch>(new AlsaPortWatch(new Client{seq}, descriptor.fd));
}

AlsaPortWatch::AlsaPortWatch(Client* client, int descriptor)
    : client_(client), descriptor_(descriptor) {}

AlsaPortWatch::~AlsaPortWatch() {
  snd_seq_close(client_->seq);
  delete client_;
}

void AlsaPortWatch::Take() {
  // Which port changed does not matter: the caller rereads the whole list. An overrun
  // (-ENOSPC) dropped some announcements, which says the same. Bounded, so that a flood of
  // announcements cannot hold the UI thread.
  snd_seq_event_t* event = nullptr;
  for (int i = 0; i < 1024; ++i) {
    const int got = snd_seq_event_input(client_->seq, &event);
    if (got < 0 && got != -ENOSPC) return;
  }
}

}  // namespace zym::midi_in

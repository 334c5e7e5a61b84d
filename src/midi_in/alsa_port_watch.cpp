#include "midi_in/alsa_port_watch.h"

#include <alsa/asoundlib.h>
#include <poll.h>

#include <cerrno>

namespace zym::midi_in {

struct AlsaPortWatch::Client {
  snd_seq_t* seq = nullptr;
};

namespace {

// The kernel's sequencer, as ALSA's own configuration defines "default".
constexpr char kSequencerOnly[] = "seq.default { type hw }\n";

// A machine without a sequencer is no error worth a line on the terminal: the caller says so
// where it matters. Variadic, as ALSA's handler type is.
void Quiet(const char* /*file*/, int /*line*/, const char* /*function*/, int /*error*/,
           const char* /*format*/, ...) {}

int OpenSequencer(snd_seq_t** seq) {
  snd_config_t* config = nullptr;
  snd_input_t* text = nullptr;
  int error = snd_config_top(&config);
  if (error < 0) return error;
  error = snd_input_buffer_open(&text, kSequencerOnly, -1);
  if (error >= 0) {
    error = snd_config_load(config, text);
    snd_input_close(text);
  }
  if (error >= 0) {
    snd_lib_error_set_handler(&Quiet);
    error = snd_seq_open_lconf(seq, "default", SND_SEQ_OPEN_INPUT, SND_SEQ_NONBLOCK, config);
    snd_lib_error_set_handler(nullptr);
  }
  snd_config_delete(config);
  return error;
}

}  // namespace

std::unique_ptr<AlsaPortWatch> AlsaPortWatch::Open(int* error) {
  snd_seq_t* seq = nullptr;
  const int opened = OpenSequencer(&seq);
  if (error) *error = opened < 0 ? opened : -EPROTO;
  if (opened < 0) return nullptr;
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
  if (error) *error = 0;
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

std::vector<SequencerPort> AlsaPortWatch::Ports() const {
  std::vector<SequencerPort> ports;
  snd_seq_client_info_t* client = nullptr;
  snd_seq_port_info_t* port = nullptr;
  if (snd_seq_client_info_malloc(&client) < 0) return ports;
  if (snd_seq_port_info_malloc(&port) < 0) {
    snd_seq_client_info_free(client);
    return ports;
  }
  constexpr unsigned kMidi =
      SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_SYNTH | SND_SEQ_PORT_TYPE_APPLICATION;
  constexpr unsigned kReadable = SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ;
  snd_seq_client_info_set_client(client, -1);
  while (snd_seq_query_next_client(client_->seq, client) >= 0) {
    const int id = snd_seq_client_info_get_client(client);
    snd_seq_port_info_set_client(port, id);
    snd_seq_port_info_set_port(port, -1);
    while (snd_seq_query_next_port(client_->seq, port) >= 0) {
      const unsigned caps = snd_seq_port_info_get_capability(port);
      ports.push_back({id, snd_seq_client_info_get_name(client), snd_seq_port_info_get_name(port),
                       (snd_seq_port_info_get_type(port) & kMidi) != 0,
                       (caps & kReadable) == kReadable});
    }
  }
  snd_seq_port_info_free(port);
  snd_seq_client_info_free(client);
  return ports;
}

}  // namespace zym::midi_in

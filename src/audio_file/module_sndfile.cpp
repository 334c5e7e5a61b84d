// The module's encoders: libsndfile over the writer's EncoderIo.
#include <sndfile.h>

#include <cstdio>
#include <limits>
#include <string>

#include "audio_file/module_parts.h"

namespace zym {
namespace {

// Drives libsndfile as the module's encoder, with the file's bytes going through the caller's
// EncoderIo. OpenEncoder maps and checks the format, opens the virtual file and sets its options
// before any sample is written; the other table entries then work on the SNDFILE it returned as a
// void pointer. The EncoderIo must outlive that handle, because libsndfile still calls it while
// closing.
int SndFormat(const AudioFormat& f) {
  const int pcm = f.sample == SampleType::kInt24     ? SF_FORMAT_PCM_24
                  : f.sample == SampleType::kFloat32 ? SF_FORMAT_FLOAT
                                                     : SF_FORMAT_PCM_16;
  switch (f.container) {
    case Container::kWav:
      return (f.rf64 ? SF_FORMAT_RF64 : SF_FORMAT_WAV) | pcm;
    case Container::kFlac:
      return SF_FORMAT_FLAC | pcm;
    case Container::kOgg:
      // The lossy types name their codec alone, so the requested sample type has no effect on
      // them.
      return SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    case Container::kOpus:
      return SF_FORMAT_OGG | SF_FORMAT_OPUS;
    case Container::kMp3:
      return SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
  }
  return 0;
}

EncoderIo& IoOf(void* user) {
  return *static_cast<EncoderIo*>(user);
}

SF_VIRTUAL_IO kVirtualIo = {
    [](void* user) -> sf_count_t { return IoOf(user).Length(); },
    [](sf_count_t offset, int whence, void* user) -> sf_count_t {
      return IoOf(user).Seek(offset, whence);
    },
    [](void* ptr, sf_count_t count, void* user) -> sf_count_t {
      return IoOf(user).Read(static_cast<uint8_t*>(ptr), static_cast<size_t>(count));
    },
    [](const void* ptr, sf_count_t count, void* user) -> sf_count_t {
      return IoOf(user).Write(static_cast<const uint8_t*>(ptr), static_cast<size_t>(count));
    },
    [](void* user) -> sf_count_t { return IoOf(user).Tell(); },
};

SNDFILE* Sound(void* p) {
  return static_cast<SNDFILE*>(p);
}

// A WAV's title and its one forward loop (a smpl chunk), written with the header.
bool Mark(SNDFILE* sound, const AudioTags& tags) {
  if (!tags.title.empty()) sf_set_string(sound, SF_STR_TITLE, tags.title.c_str());
  if (tags.loop_length == 0) return true;
  // The loop fields hold 32 bits. A start of 4294967000 with a length of 296 ends at 4294967296,
  // one past the limit, and is refused rather than cut.
  if (tags.loop_start + tags.loop_length > std::numeric_limits<uint32_t>::max()) return false;
  SF_INSTRUMENT instrument{};
  instrument.basenote = 60;
  // The lower bounds stay 0 from the initialiser, so the loop covers all keys and velocities from
  // 0 to 127.
  instrument.velocity_hi = 127;
  instrument.key_hi = 127;
  instrument.loop_count = 1;
  instrument.loops[0].mode = SF_LOOP_FORWARD;
  instrument.loops[0].start = static_cast<uint32_t>(tags.loop_start);
  // libsndfile takes the end one past the loop's last frame and writes that last frame.
  instrument.loops[0].end = static_cast<uint32_t>(tags.loop_start + tags.loop_length);
  // Zero means repeat without end.
  instrument.loops[0].count = 0;
  return sf_command(sound, SFC_SET_INSTRUMENT, &instrument, sizeof instrument) == SF_TRUE;
}

void* OpenEncoder(const AudioFormat& format, EncoderIo& io, EncoderOpen* result,
                  std::string* error) {
  SF_INFO info{};
  info.samplerate = format.rate;
  info.channels = format.channels;
  info.format = SndFormat(format);
  // Refuses a combination the library cannot write before the output is opened, so nothing has
  // reached `io` yet.
  if (!sf_format_check(&info)) {
    *result = EncoderOpen::kRateRefused;
    return nullptr;
  }
  SNDFILE* sound = sf_open_virtual(&kVirtualIo, SFM_WRITE, &info, &io);
  // There is no handle to ask after a failed open; the null handle gives the error of that last
  // open.
  if (!sound) {
    *result = EncoderOpen::kFailed;
    *error = sf_strerror(nullptr);
    return nullptr;
  }
  // A sample at full scale stays there instead of wrapping round to the other extreme.
  sf_command(sound, SFC_SET_CLIPPING, nullptr, SF_TRUE);
  if (format.container == Container::kWav && !Mark(sound, format.tags)) {
    // The caller gets no handle back, so this is the last chance to release it.
    sf_close(sound);
    *result = EncoderOpen::kLoopRefused;
    return nullptr;
  }
  if (format.container == Container::kFlac) {
    double level = 0.5;  // libFLAC's default level: as small as the higher ones, much faster
    sf_command(sound, SFC_SET_COMPRESSION_LEVEL, &level, sizeof level);
  }
  *result = EncoderOpen::kOpened;
  return sound;
}

}  // namespace

void AddEncoder(AudioModule& module) {
  module.open_encoder = OpenEncoder;
  module.write_short = [](void* e, const int16_t* s, int64_t n) -> int64_t {
    // `n` counts single samples, not frames: 100 stereo frames are 200.
    return sf_write_short(Sound(e), s, n);
  };
  module.write_float = [](void* e, const float* s, int64_t n) -> int64_t {
    return sf_write_float(Sound(e), s, n);
  };
  module.encoder_error = [](void* e) { return std::string(sf_strerror(Sound(e))); };
  module.close_encoder = [](void* e) {
    // The handle is gone after sf_close even when it fails, so the text comes from the returned
    // number.
    const int closed = sf_close(Sound(e));
    return closed == 0 ? std::string() : std::string(sf_error_number(closed));
  };
}

}  // namespace zym

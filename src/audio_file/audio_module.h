// The encoders, the tagger and the loudness meter live in a module of their own,
// zymbala-audio.so, loaded on the first export: libsndfile, its codecs, TagLib and libebur128
// would otherwise be mapped and relocated at every start, before the window could be shown.
// This is the table the module hands over; the module and the program are built together,
// so it passes C++ types, and kAudioModuleAbi guards against a stray module of another build.
// Any thread; the table is immutable once loaded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "audio_file/audio_file_writer.h"

namespace zym {

inline constexpr uint32_t kAudioModuleAbi = 1;
inline constexpr const char* kAudioModuleName = "zymbala-audio.so";
inline constexpr const char* kAudioModuleEntry = "zym_audio_module";

// What an encoder reads and writes through (the writer's buffered atomic file). Offsets and
// counts as libsndfile's virtual I/O takes them; -1 or 0 on failure.
class EncoderIo {
 public:
  virtual int64_t Length() = 0;
  virtual int64_t Seek(int64_t offset, int whence) = 0;
  virtual int64_t Read(uint8_t* bytes, size_t n) = 0;
  virtual int64_t Write(const uint8_t* bytes, size_t n) = 0;
  virtual int64_t Tell() = 0;

 protected:
  ~EncoderIo() = default;
};

// Why an encoder could not be opened.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"
enum class EncoderOpen { kOpened, kRateRefused, kFailed, kLoopRefused };
#pragma GCC diagnostic pop

struct AudioModule {
  uint32_t abi = kAudioModuleAbi;
  // An encoder of `format` writing through `io`; null with `result` and `error` set when none.
  void* (*open_encoder)(const AudioFormat& format, EncoderIo& io, EncoderOpen* result,
                        std::string* error) = nullptr;
  // Samples written, as libsndfile counts them.
  int64_t (*write_short)(void* encoder, const int16_t* samples, int64_t n) = nullptr;
  int64_t (*write_float)(void* encoder, const float* samples, int64_t n) = nullptr;
  // The encoder's own account of its last failure.
  std::string (*encoder_error)(void* encoder) = nullptr;
  // Finishes and frees the encoder; empty when it closed cleanly, else why not.
  std::string (*close_encoder)(void* encoder) = nullptr;

  std::string (*add_tags)(std::vector<uint8_t>& bytes, Container container,
                          const AudioTags& tags) = nullptr;
  AudioTags (*read_tags)(const std::vector<uint8_t>& bytes, Container container) = nullptr;

  void* (*new_meter)(int rate) = nullptr;  // null when it cannot be made
  void (*free_meter)(void* meter) = nullptr;
  void (*add_frames)(void* meter, const float* samples, size_t frames) = nullptr;
  double (*integrated)(void* meter) = nullptr;  // LUFS; -inf for silence
  double (*true_peak)(void* meter) = nullptr;   // linear
};

// The loaded module, or null when it cannot be loaded; then `why` (if given) says why, for a
// message: "zymbala-audio.so was not found in /usr/lib/zymbala". Loaded once a process.
const AudioModule* LoadedAudioModule(std::string* why = nullptr);

// Where the module is looked for (module_loader.h: ModuleFolders).
std::vector<std::string> AudioModuleFolders();

// Loads the module from `folder`, uncached, for the tests; null with `why` set when it fails.
const AudioModule* LoadAudioModuleFrom(const std::string& folder, std::string* why);

}  // namespace zym

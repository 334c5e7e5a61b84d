// Writes 16-bit PCM WAV files as they are rendered, through the core's atomic writer: the
// target shows the new file only once it is complete, and any failure leaves the old one.
// Samples are gathered into large blocks in one buffer set aside by Open, so that a render's
// small blocks cost neither an allocation nor a write call each.
// UI or worker thread, not the audio one; one writer per thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "core/atomic_file.h"

namespace zym {

// The header this writer puts before the samples.
inline constexpr uint64_t kWavHeaderBytes = 44;
// The most sample bytes a RIFF file can hold: its size field counts 36 header bytes as well.
inline constexpr uint64_t kMaxWavDataBytes = 0xffffffffull - 36;

// The sample bytes of `frames` frames of 16-bit audio; saturates instead of overflowing.
uint64_t WavDataBytes(uint64_t frames, int channels);

class WavWriter {
 public:
  WavWriter() = default;
  WavWriter(const WavWriter&) = delete;
  WavWriter& operator=(const WavWriter&) = delete;

  // False with `error` set, said of the file as AtomicFile::Error says it, when the file cannot
  // be created.
  bool Open(const std::string& path, int rate, int channels, std::string& error);
  // The same, also refusing a target that is the same file as `input`.
  bool Open(const std::string& path, const std::string& input, int rate, int channels,
            std::string& error);
  // False once a write has failed or the samples would pass kMaxWavDataBytes; nothing more is
  // written after that. A failure of the file may show only at a later call or at Close,
  // when the gathered block goes out.
  bool Write(std::span<const int16_t> samples);
  // Writes the sizes into the header and puts the file in place; false with `error` when
  // anything failed, the old file then as it was.
  bool Close(std::string& error);
  // Removes what was written; the target is untouched.
  void Abandon();

 private:
  bool Start(bool opened, int rate, int channels, std::string& error);
  bool Flush();

  AtomicFile file_;
  std::unique_ptr<uint8_t[]> buffer_;
  size_t buffered_ = 0;
  int rate_ = 48000;
  int channels_ = 2;
  uint64_t data_bytes_ = 0;
  bool failed_ = false;
  bool too_long_ = false;
};

}  // namespace zym

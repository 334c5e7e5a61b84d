// Writes 16-bit PCM WAV files as they are rendered. UI or worker thread, not the audio one.
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>

namespace zym {

class WavWriter {
 public:
  WavWriter() = default;
  ~WavWriter();
  WavWriter(const WavWriter&) = delete;
  WavWriter& operator=(const WavWriter&) = delete;

  // False with `error` set when the file cannot be created.
  bool Open(const std::string& path, int rate, int channels, std::string& error);
  void Write(std::span<const int16_t> samples);
  // Writes the sizes into the header; false with `error` when anything failed to write.
  bool Close(std::string& error);

 private:
  std::FILE* file_ = nullptr;
  int rate_ = 48000;
  int channels_ = 2;
  uint64_t data_bytes_ = 0;
  bool failed_ = false;
};

}  // namespace zym

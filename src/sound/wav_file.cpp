#include "sound/wav_file.h"

#include <cerrno>
#include <cstring>
#include <vector>
#include "core/le_bytes.h"

namespace zym {

namespace {

void PutTag(std::vector<uint8_t>& b, const char* t) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(t[i]));
}

std::vector<uint8_t> Header(int rate, int channels, uint32_t data_bytes) {
  std::vector<uint8_t> h;
  PutTag(h, "RIFF");
  AppendLE32(h, 36 + data_bytes);
  PutTag(h, "WAVE");
  PutTag(h, "fmt ");
  AppendLE32(h, 16);
  AppendLE16(h, 1);
  AppendLE16(h, static_cast<uint32_t>(channels));
  AppendLE32(h, static_cast<uint32_t>(rate));
  AppendLE32(h, static_cast<uint32_t>(rate * channels * 2));
  AppendLE16(h, static_cast<uint32_t>(channels * 2));
  AppendLE16(h, 16);
  PutTag(h, "data");
  AppendLE32(h, data_bytes);
  return h;
}

}  // namespace

WavWriter::~WavWriter() {
  if (file_) std::fclose(file_);
}

bool WavWriter::Open(const std::string& path, int rate, int channels, std::string& error) {
  file_ = std::fopen(path.c_str(), "wb");
  if (!file_) {
    error = std::strerror(errno);
    return false;
  }
  const auto h = Header(rate, channels, 0);
  failed_ = std::fwrite(h.data(), 1, h.size(), file_) != h.size();
  // Remember the format for Close.
  rate_ = rate;
  channels_ = channels;
  return true;
}

void WavWriter::Write(std::span<const int16_t> samples) {
  if (!file_ || failed_) return;
  std::vector<uint8_t> bytes(samples.size() * 2);
  for (size_t i = 0; i < samples.size(); ++i) {
    const auto v = static_cast<uint16_t>(samples[i]);
    bytes[2 * i] = static_cast<uint8_t>(v);
    bytes[2 * i + 1] = static_cast<uint8_t>(v >> 8);
  }
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) failed_ = true;
  data_bytes_ += bytes.size();
}

bool WavWriter::Close(std::string& error) {
  if (!file_) return false;
  if (data_bytes_ > 0xffffffffull - 36) failed_ = true;  // too long for a RIFF file
  if (!failed_) {
    const auto h = Header(rate_, channels_, static_cast<uint32_t>(data_bytes_));
    failed_ = std::fseek(file_, 0, SEEK_SET) != 0 ||
              std::fwrite(h.data(), 1, h.size(), file_) != h.size();
  }
  if (std::fclose(file_) != 0) failed_ = true;
  file_ = nullptr;
  if (failed_) error = "cannot write the file";
  return !failed_;
}

}  // namespace zym

#include "sound/wav_file.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <limits>

namespace zym {

namespace {

// What one write call carries at least: the render hands over 16 KB at a time, and the file
// system's cost per call then falls on a block many times that size.
constexpr size_t kBufferBytes = size_t{512} * 1024;
// A block from this size up is large enough to go out by itself, without a copy.
constexpr size_t kDirectBytes = size_t{64} * 1024;

using Header = std::array<uint8_t, kWavHeaderBytes>;

void PutLE16(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}

void PutLE32(uint8_t* p, uint32_t v) {
  PutLE16(p, v & 0xffff);
  PutLE16(p + 2, v >> 16);
}

Header MakeHeader(int rate, int channels, uint32_t data_bytes) {
  Header h{};
  std::memcpy(h.data(), "RIFF", 4);
  PutLE32(h.data() + 4, 36 + data_bytes);
  std::memcpy(h.data() + 8, "WAVEfmt ", 8);
  PutLE32(h.data() + 16, 16);
  PutLE16(h.data() + 20, 1);
  PutLE16(h.data() + 22, static_cast<uint32_t>(channels));
  PutLE32(h.data() + 24, static_cast<uint32_t>(rate));
  PutLE32(h.data() + 28, static_cast<uint32_t>(rate * channels * 2));
  PutLE16(h.data() + 32, static_cast<uint32_t>(channels * 2));
  PutLE16(h.data() + 34, 16);
  std::memcpy(h.data() + 36, "data", 4);
  PutLE32(h.data() + 40, data_bytes);
  return h;
}

// The samples as the file stores them, little-endian, at `out`.
void StoreSamples(std::span<const int16_t> samples, uint8_t* out) {
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(out, samples.data(), samples.size_bytes());
  } else {
    for (size_t i = 0; i < samples.size(); ++i)
      PutLE16(out + 2 * i, static_cast<uint16_t>(samples[i]));
  }
}

}  // namespace

uint64_t WavDataBytes(uint64_t frames, int channels) {
  const auto per_frame = static_cast<uint64_t>(channels > 0 ? channels : 0) * 2;
  if (per_frame != 0 && frames > std::numeric_limits<uint64_t>::max() / per_frame)
    return std::numeric_limits<uint64_t>::max();
  return frames * per_frame;
}

bool WavWriter::Open(const std::string& path, int rate, int channels, std::string& error) {
  return Start(file_.Open(path), rate, channels, error);
}

bool WavWriter::Open(const std::string& path, const std::string& input, int rate, int channels,
                     std::string& error) {
  return Start(file_.Open(path, input), rate, channels, error);
}

bool WavWriter::Start(bool opened, int rate, int channels, std::string& error) {
  rate_ = rate;
  channels_ = channels;
  data_bytes_ = 0;
  buffered_ = 0;
  failed_ = false;
  too_long_ = false;
  if (!opened) {
    failed_ = true;
    error = file_.Error().empty() ? "could not be created" : file_.Error();
    return false;
  }
  // The sizes stay 0 until Close knows them.
  if (!file_.Write(MakeHeader(rate, channels, 0))) {
    failed_ = true;
    error = file_.Error();
    return false;
  }
  // Left uninitialised: only the part a render fills is ever touched.
  if (!buffer_) buffer_ = std::make_unique_for_overwrite<uint8_t[]>(kBufferBytes);
  return true;
}

bool WavWriter::Flush() {
  if (buffered_ == 0) return true;
  const std::span<const uint8_t> block(buffer_.get(), buffered_);
  buffered_ = 0;
  if (!file_.Write(block)) failed_ = true;
  return !failed_;
}

bool WavWriter::Write(std::span<const int16_t> samples) {
  if (failed_ || !buffer_) return false;
  const uint64_t bytes_needed = uint64_t{samples.size()} * 2;
  // Stop at the limit rather than write gigabytes that Close would have to throw away.
  if (bytes_needed > kMaxWavDataBytes - data_bytes_) {
    failed_ = too_long_ = true;
    Abandon();
    return false;
  }
  data_bytes_ += bytes_needed;
  if constexpr (std::endian::native == std::endian::little) {
    if (bytes_needed >= kDirectBytes && Flush()) {
      if (!file_.Write({reinterpret_cast<const uint8_t*>(samples.data()), samples.size_bytes()}))
        failed_ = true;
      return !failed_;
    }
  }
  while (!samples.empty() && !failed_) {
    const size_t n = std::min(samples.size(), (kBufferBytes - buffered_) / 2);
    StoreSamples(samples.first(n), buffer_.get() + buffered_);
    buffered_ += 2 * n;
    samples = samples.subspan(n);
    if (buffered_ == kBufferBytes) Flush();
  }
  return !failed_;
}

bool WavWriter::Close(std::string& error) {
  if (!failed_ && Flush()) {
    const Header h = MakeHeader(rate_, channels_, static_cast<uint32_t>(data_bytes_));
    failed_ = !file_.WriteAt(0, h) || !file_.Commit();
  }
  if (!failed_) return true;
  error = too_long_               ? "would be longer than a WAV file can hold"
          : file_.Error().empty() ? "could not be written"
                                  : file_.Error();
  file_.Abandon();
  return false;
}

void WavWriter::Abandon() {
  buffered_ = 0;
  file_.Abandon();
}

}  // namespace zym

#include "sound/wav_file.h"

#include <limits>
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
  failed_ = false;
  too_long_ = false;
  if (!opened) {
    error = file_.Error().empty() ? "cannot create the file" : file_.Error();
    return false;
  }
  // The sizes stay 0 until Close knows them.
  if (!file_.Write(Header(rate, channels, 0))) {
    error = file_.Error();
    return false;
  }
  return true;
}

bool WavWriter::Write(std::span<const int16_t> samples) {
  if (failed_) return false;
  const uint64_t bytes_needed = uint64_t{samples.size()} * 2;
  // Stop at the limit rather than write gigabytes that Close would have to throw away.
  if (bytes_needed > kMaxWavDataBytes - data_bytes_) {
    failed_ = too_long_ = true;
    file_.Abandon();
    return false;
  }
  std::vector<uint8_t> bytes(samples.size() * 2);
  for (size_t i = 0; i < samples.size(); ++i) {
    const auto v = static_cast<uint16_t>(samples[i]);
    bytes[2 * i] = static_cast<uint8_t>(v);
    bytes[2 * i + 1] = static_cast<uint8_t>(v >> 8);
  }
  if (!file_.Write(bytes)) {
    failed_ = true;
    return false;
  }
  data_bytes_ += bytes_needed;
  return true;
}

bool WavWriter::Close(std::string& error) {
  if (!failed_) {
    const auto h = Header(rate_, channels_, static_cast<uint32_t>(data_bytes_));
    failed_ = !file_.WriteAt(0, h) || !file_.Commit();
  }
  if (!failed_) return true;
  error = too_long_               ? "the sound is longer than a WAV file can hold"
          : file_.Error().empty() ? "cannot write the file"
                                  : file_.Error();
  file_.Abandon();
  return false;
}

}  // namespace zym

/*
 * Sends rendered samples down one of two paths: through the module's encoder into an atomic file,
 * or as a plain 16-bit WAV straight to a descriptor. Open or OpenStream picks the path, Write
 * feeds it, and Prepare, which Commit calls, finishes the data. On the file path the encoder's
 * bytes pass through Io, which gathers them for AtomicFile, and Prepare closes the encoder before
 * it patches tags or the fmt chunk, since both work on the finished bytes. Failures go through
 * Fail, which keeps the first message and abandons the output.
 */
#include "audio_file/audio_file_writer.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <vector>

#include "audio_file/audio_module.h"
#include "core/le_bytes.h"

namespace zym {

uint64_t PcmBytes(uint64_t frames, const AudioFormat& format) {
  const auto per_frame = static_cast<uint64_t>(std::max(0, format.channels)) *
                         static_cast<uint64_t>(BytesPerSample(format.sample));
  // An encoded sample type has 0 bytes a sample, so the zero test guards the division and the
  // result is then 0.
  if (per_frame != 0 && frames > std::numeric_limits<uint64_t>::max() / per_frame)
    return std::numeric_limits<uint64_t>::max();
  return frames * per_frame;
}

bool NeedsRf64(uint64_t frames, const AudioFormat& format) {
  // For 16-bit stereo at 4 bytes a frame, 1073741567 frames make 4294966268 bytes and stay RIFF;
  // one frame more makes 4294966272, past the limit of 4294966271.
  return format.container == Container::kWav && PcmBytes(frames, format) > kMaxRiffDataBytes;
}

namespace {

// What one write of the file carries at least: libsndfile hands over a few kilobytes at a
// time, and the file system's cost per call then falls on a block many times that size.
constexpr size_t kBufferBytes = size_t{512} * 1024;

// The caller must have held data_bytes to kMaxRiffDataBytes, as OpenStream does, or the 32-bit
// sizes would wrap.
std::vector<uint8_t> StreamHeader(const AudioFormat& f, uint64_t data_bytes) {
  std::vector<uint8_t> h;
  auto tag = [&](const char* t) { h.insert(h.end(), t, t + 4); };
  const auto block = static_cast<uint32_t>(f.channels * 2);
  tag("RIFF");
  // The 36 is what follows this field ahead of the samples: 4 bytes of WAVE, 24 of fmt chunk and 8
  // of data chunk head.
  AppendLE32(h, static_cast<uint32_t>(36 + data_bytes));
  tag("WAVE");
  tag("fmt ");
  AppendLE32(h, 16);
  AppendLE16(h, 1);
  AppendLE16(h, static_cast<uint32_t>(f.channels));
  AppendLE32(h, static_cast<uint32_t>(f.rate));
  AppendLE32(h, static_cast<uint32_t>(f.rate) * block);
  AppendLE16(h, block);
  AppendLE16(h, 16);
  tag("data");
  AppendLE32(h, static_cast<uint32_t>(data_bytes));
  return h;
}

uint32_t Le32(const uint8_t* p) {
  return p[0] | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

// libsndfile gives float samples the 16-byte fmt chunk of PCM; every other format's fmt
// carries the size of an extension too (strict readers warn without it). The optional PEAK chunk
// gives way to a JUNK chunk two bytes shorter, so the samples stay where they are. False when the
// header is not the one expected.
bool ExtendFloatFmt(std::vector<uint8_t>& h) {
  std::vector<uint8_t> out(h.begin(), h.begin() + 12);
  bool extended = false, replaced = false;
  for (size_t at = 12; at + 8 <= h.size();) {
    const std::string id(h.begin() + static_cast<long>(at), h.begin() + static_cast<long>(at) + 4);
    const uint32_t size = Le32(&h[at + 4]);
    // The samples follow from here, so whatever part of them was read is copied unchanged and the
    // walk ends.
    if (id == "data") {
      out.insert(out.end(), h.begin() + static_cast<long>(at), h.end());
      break;
    }
    // A chunk that runs past the bytes read cannot be copied whole.
    if (at + 8 + size > h.size()) return false;
    const auto body = h.begin() + static_cast<long>(at + 8);
    if (id == "fmt " && size == 16) {
      out.insert(out.end(), {'f', 'm', 't', ' '});
      // The 18 is the 16 PCM bytes plus a two-byte extension size of 0, so the chunk grows by two.
      AppendLE32(out, 18);
      out.insert(out.end(), body, body + 16);
      AppendLE16(out, 0);
      extended = true;
    } else if (id == "PEAK" && size >= 2) {
      out.insert(out.end(), {'J', 'U', 'N', 'K'});
      // Gives back the two bytes fmt gained: a PEAK body of 24 bytes becomes a JUNK body of 22.
      AppendLE32(out, size - 2);
      out.insert(out.end(), size - 2, 0);
      replaced = true;
    } else {
      out.insert(out.end(), h.begin() + static_cast<long>(at), body + size + (size & 1));
    }
    // RIFF chunks are padded to an even length, and the size field does not count the pad byte.
    at += 8 + size + (size & 1);
  }
  // Equal length keeps the samples in place and the RIFF size, copied with the first 12 bytes,
  // correct. On false h is untouched.
  if (!extended || !replaced || out.size() != h.size()) return false;
  h = std::move(out);
  return true;
}

}  // namespace

// Gathers libsndfile's sequential writes into large blocks; a seek elsewhere (to fill in a
// header) sends the block out first.
struct AudioFileWriter::Io final : EncoderIo {
  explicit Io(AtomicFile& f) : file(f) { buffer.reserve(kBufferBytes); }

  // The file can reach further than the buffer, as when a header near the start is being
  // rewritten, so the larger end counts.
  uint64_t End() const { return std::max(file.Size(), at + buffer.size()); }
  int64_t Length() override { return static_cast<int64_t>(End()); }
  int64_t Tell() override { return static_cast<int64_t>(pos); }
  // The buffer is emptied even when the write fails; failed then stays set and later writes are
  // refused.
  bool Flush() {
    if (!buffer.empty() && !failed && !file.WriteAt(at, buffer)) failed = true;
    buffer.clear();
    return !failed;
  }
  int64_t Write(const uint8_t* bytes, size_t n) override {
    if (failed) return 0;
    // The buffer holds one contiguous run from at, so a write that does not continue it must send
    // it out first.
    if (!buffer.empty() && pos != at + buffer.size()) Flush();
    if (buffer.size() + n > kBufferBytes) Flush();
    if (buffer.empty()) at = pos;
    // A block this large goes straight to the file; the flush above has already sent any earlier
    // bytes, so order is kept.
    if (n >= kBufferBytes) {
      if (!file.WriteAt(pos, {bytes, n})) failed = true;
    } else {
      buffer.insert(buffer.end(), bytes, bytes + n);
    }
    if (failed) return 0;
    pos += n;
    return static_cast<int64_t>(n);
  }
  int64_t Read(uint8_t* bytes, size_t n) override {
    // Bytes still in the buffer are not in the file yet, so a read without this could return stale
    // data.
    if (!Flush()) return 0;
    const int64_t got = file.ReadAt(pos, {bytes, n});
    if (got <= 0) return 0;
    pos += static_cast<uint64_t>(got);
    return got;
  }
  int64_t Seek(int64_t offset, int whence) override {
    const int64_t base = whence == SEEK_CUR   ? static_cast<int64_t>(pos)
                         : whence == SEEK_END ? static_cast<int64_t>(End())
                                              : 0;
    // A refused seek leaves pos alone. An accepted one only moves pos; the next Write notices the
    // gap and flushes.
    if (base + offset < 0) return -1;
    pos = static_cast<uint64_t>(base + offset);
    return static_cast<int64_t>(pos);
  }

  AtomicFile& file;
  std::vector<uint8_t> buffer;
  uint64_t at = 0;   // where the buffer's first byte goes
  uint64_t pos = 0;  // libsndfile's position
  bool failed = false;
};

AudioFileWriter::AudioFileWriter() = default;

AudioFileWriter::~AudioFileWriter() {
  Abandon();
}

// The error is taken by value, so a text from file_ is held before Abandon touches file_. Returns
// false so that callers can return the call itself.
bool AudioFileWriter::Fail(std::string error) {
  if (!failed_) error_ = std::move(error);
  failed_ = true;
  Abandon();
  return false;
}

bool AudioFileWriter::Open(const std::string& target, const std::string& input,
                           const AudioFormat& format) {
  Abandon();
  failed_ = false;
  error_.clear();
  format_ = format;
  // Without the encoders nothing is begun: no temporary file, the target as it was.
  std::string why;
  const AudioModule* module = LoadedAudioModule(&why);
  if (!module) return Fail("could not be encoded (" + why + ")");
  const bool opened = input.empty() ? file_.Open(target) : file_.Open(target, input);
  if (!opened) return Fail(file_.Error().empty() ? "could not be created" : file_.Error());
  io_ = std::make_unique<Io>(file_);
  EncoderOpen opened_as = EncoderOpen::kFailed;
  std::string problem;
  sound_ = module->open_encoder(format, *io_, &opened_as, &problem);
  switch (opened_as) {
    case EncoderOpen::kOpened:
      break;
    case EncoderOpen::kRateRefused:
      return Fail("could not be encoded (" + std::string(Info(format.container).label) +
                  " does not take " + std::to_string(format.rate) + " Hz)");
    case EncoderOpen::kLoopRefused:
      return Fail("could not be encoded (its loop could not be marked)");
    case EncoderOpen::kFailed:
      // A failed disk write also makes the encoder fail, so the file's own error is given first as
      // the cause.
      if (io_->failed) return Fail(file_.Error());
      return Fail("could not be encoded (" + problem + ")");
  }
  return true;
}

// The descriptor remains the caller's: this class writes to it but does not close it.
bool AudioFileWriter::OpenStream(int fd, const AudioFormat& format, uint64_t frames) {
  Abandon();
  failed_ = false;
  error_.clear();
  format_ = format;
  format_.container = Container::kWav;
  format_.sample = SampleType::kInt16;
  const uint64_t bytes = PcmBytes(frames, format_);
  if (bytes > kMaxRiffDataBytes) return Fail("would be longer than a WAV file can hold");
  stream_fd_ = fd;
  stream_left_ = bytes;
  return StreamWrite(StreamHeader(format_, bytes));
}

bool AudioFileWriter::StreamWrite(std::span<const uint8_t> bytes) {
  // A pipe may take only part of the bytes, so the loop goes on with the rest, and a call
  // interrupted by a signal is repeated.
  while (!bytes.empty()) {
    const ssize_t n = ::write(stream_fd_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return Fail(std::string("could not be written (") + std::strerror(errno) + ")");
    bytes = bytes.subspan(static_cast<size_t>(n));
  }
  return true;
}

bool AudioFileWriter::Write(std::span<const int16_t> samples) {
  if (failed_) return false;
  if (stream_fd_ >= 0) {
    // Checked before anything is sent, so the refused block leaves no partial samples in the
    // stream.
    if (samples.size_bytes() > stream_left_) return Fail("would be longer than its header says");
    stream_left_ -= samples.size_bytes();
    std::vector<uint8_t> bytes;
    bytes.reserve(samples.size_bytes());
    for (const int16_t v : samples) AppendLE16(bytes, static_cast<uint16_t>(v));
    return StreamWrite(bytes);
  }
  if (!sound_) return false;
  const AudioModule& module = *LoadedAudioModule();  // opened through it
  const auto n = static_cast<int64_t>(samples.size());
  if (module.write_short(sound_, samples.data(), n) != n || io_->failed)
    return Fail(io_->failed ? file_.Error()
                            : "could not be encoded (" + module.encoder_error(sound_) + ")");
  return true;
}

bool AudioFileWriter::Write(std::span<const float> samples) {
  if (failed_) return false;
  if (stream_fd_ >= 0) {
    // Rounded as the engine rounds its own 16-bit output.
    std::vector<int16_t> s16(samples.size());
    // The offset makes the value positive, so the cast rounds down: 0.5 gives 49152 and then
    // 16384, -0.5 gives 16385 and then -16383, and -1 gives -32767.
    for (size_t i = 0; i < samples.size(); ++i)
      s16[i] = static_cast<int16_t>(
          static_cast<int32_t>(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f + 32768.5f) - 32768);
    return Write(std::span<const int16_t>(s16));
  }
  if (!sound_) return false;
  const AudioModule& module = *LoadedAudioModule();  // opened through it
  const auto n = static_cast<int64_t>(samples.size());
  if (module.write_float(sound_, samples.data(), n) != n || io_->failed)
    return Fail(io_->failed ? file_.Error()
                            : "could not be encoded (" + module.encoder_error(sound_) + ")");
  return true;
}

bool AudioFileWriter::Commit() {
  if (!Prepare()) return false;
  if (stream_fd_ >= 0) {
    stream_fd_ = -1;
    return true;
  }
  if (!file_.Publish()) return Fail(file_.Error().empty() ? "could not be written" : file_.Error());
  io_.reset();
  return true;
}

bool CommitTogether(std::span<AudioFileWriter* const> writers, size_t* failed) {
  std::vector<AtomicFile*> files;
  for (size_t i = 0; i < writers.size(); ++i) {
    if (!writers[i]->Prepare()) {
      if (failed) *failed = i;
      for (AudioFileWriter* writer : writers) writer->Abandon();
      return false;
    }
    // Kept in the order of writers, so the index the core reports in failed names the same writer.
    files.push_back(&writers[i]->file_);
  }
  return CommitTogether(files, failed);
}

bool AudioFileWriter::Prepare() {
  if (failed_) return false;
  if (stream_fd_ >= 0) {
    // A render shorter than the header said ends in silence rather than a short file.
    const std::vector<uint8_t> zeros(64 * 1024, 0);
    // StreamWrite sets failed_ on error, which ends the loop. With 150000 bytes owed it sends
    // 65536, 65536 and 18928.
    while (stream_left_ > 0 && !failed_) {
      const size_t n = static_cast<size_t>(std::min<uint64_t>(stream_left_, zeros.size()));
      stream_left_ -= n;
      StreamWrite({zeros.data(), n});
    }
    return !failed_;
  }
  if (!sound_) {  // prepared already, or never opened
    if (io_ && file_.Prepare()) return true;
    return Fail("could not be written");
  }
  const std::string closed = LoadedAudioModule()->close_encoder(sound_);
  // Cleared at once, as close_encoder has freed it and Abandon would otherwise close it again.
  sound_ = nullptr;
  // Closing can still write through Io, so the flush comes after it and before anything reads the
  // file back.
  if (io_->failed || !io_->Flush()) return Fail(file_.Error());
  if (!closed.empty()) return Fail("could not be encoded (" + closed + ")");
  if (format_.container != Container::kWav && !format_.tags.Empty() && !Tag()) return false;
  if (format_.container == Container::kWav && format_.sample == SampleType::kFloat32 &&
      !format_.rf64 && !ExtendFmt())
    return false;
  if (!file_.Prepare()) return Fail(file_.Error().empty() ? "could not be written" : file_.Error());
  return true;
}

bool AudioFileWriter::ExtendFmt() {
  // Up to 4096 bytes are read, which may include the first samples; they go back at the same
  // offsets because the length does not change.
  std::vector<uint8_t> header(static_cast<size_t>(std::min<uint64_t>(file_.Size(), 4096)));
  if (file_.ReadAt(0, header) != static_cast<int64_t>(header.size())) return Fail(file_.Error());
  if (!ExtendFloatFmt(header)) return Fail("could not be encoded (an unexpected WAV header)");
  if (!file_.WriteAt(0, header)) return Fail(file_.Error());
  return true;
}

bool AudioFileWriter::Tag() {
  // Encoded files are small: the tags are put in over a copy in memory.
  std::vector<uint8_t> bytes(file_.Size());
  if (file_.ReadAt(0, bytes) != static_cast<int64_t>(bytes.size())) return Fail(file_.Error());
  const size_t encoded = bytes.size();
  if (const std::string problem = AddTags(bytes, format_.container, format_.tags); !problem.empty())
    return Fail("could not be tagged (" + problem + ")");
  // Pages may be laid out anew, shorter than the encoder's.
  if (!file_.WriteAt(0, bytes) || (bytes.size() < encoded && !file_.Truncate(bytes.size())))
    return Fail(file_.Error());
  return true;
}

// Leaves failed_ and error_ alone, so the message survives when Fail calls this. The encoder is
// closed before io_ is freed because it writes through it.
void AudioFileWriter::Abandon() {
  if (sound_) {
    // Whatever the encoder still sends goes nowhere: the file is removed below.
    if (io_) io_->failed = true;
    LoadedAudioModule()->close_encoder(sound_);
    sound_ = nullptr;
  }
  io_.reset();
  stream_fd_ = -1;
  file_.Abandon();
}

}  // namespace zym

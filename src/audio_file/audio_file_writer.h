// The one interface over libsndfile: writes a stereo or mono render into a WAV (RF64 when it
// outgrows a RIFF size field), FLAC, Ogg Vorbis, Opus or MP3 file through the core's atomic
// writer, so that the target shows the new file only once it is complete, a refused target is
// refused before anything is written, and any failure or Abandon leaves the old file.
// Standard output takes a 16-bit WAV whose length is said up front, since a pipe cannot seek
// back to fill in the header.
// UI or worker thread; one writer per thread.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "audio_file/audio_format.h"
#include "audio_file/audio_tags.h"
#include "core/atomic_file.h"

namespace zym {

struct AudioFormat {
  Container container = Container::kWav;
  SampleType sample = SampleType::kInt16;
  int rate = 48000;
  int channels = 2;
  // WAV only: write RF64, which has no 4 GiB limit (see NeedsRf64).
  bool rf64 = false;
  // The title and the loop marks: a WAV's smpl loop and INFO title, the others' tags.
  AudioTags tags;
};

// The most sample bytes a RIFF WAV file holds beside its header and the encoder's chunks.
inline constexpr uint64_t kMaxRiffDataBytes = 0xffffffffull - 1024;
// Sample bytes of `frames` frames in an uncompressed file; saturates instead of overflowing.
uint64_t PcmBytes(uint64_t frames, const AudioFormat& format);
// True when a WAV of up to `frames` frames must be RF64.
bool NeedsRf64(uint64_t frames, const AudioFormat& format);

class AudioFileWriter {
 public:
  AudioFileWriter();
  ~AudioFileWriter();
  AudioFileWriter(const AudioFileWriter&) = delete;
  AudioFileWriter& operator=(const AudioFileWriter&) = delete;

  // Creates the file for `target`, refusing one that may not be written or that is the same
  // file as `input` (when not empty). False with Error() set otherwise.
  bool Open(const std::string& target, const std::string& input, const AudioFormat& format);
  // Writes a 16-bit WAV of exactly `frames` frames to the open descriptor `fd` (a pipe);
  // samples beyond that many are refused, and Commit pads a shorter render with silence.
  bool OpenStream(int fd, const AudioFormat& format, uint64_t frames);
  // Interleaved frames; the file's own sample type is made from them. False once anything
  // failed; nothing more is written then.
  bool Write(std::span<const int16_t> samples);
  bool Write(std::span<const float> samples);
  // Finishes the encoding and puts the file in place; false with Error() when anything
  // failed, the old file then as it was.
  bool Commit();
  // Commit without its last step, the rename, for CommitTogether.
  bool Prepare();
  // Removes what was written; the target is untouched.
  void Abandon();
  // Said of the file, as AtomicFile::Error says it: "could not be written (File too large)".
  const std::string& Error() const { return error_; }
  WriteRefusal Refusal() const { return file_.Refusal(); }

  struct Io;  // libsndfile's virtual I/O over the atomic file
  friend bool CommitTogether(std::span<AudioFileWriter* const> writers, size_t* failed);

 private:
  bool Fail(std::string error);
  bool StreamWrite(std::span<const uint8_t> bytes);
  bool Tag();
  bool ExtendFmt();

  AtomicFile file_;
  std::unique_ptr<Io> io_;
  void* sound_ = nullptr;  // SNDFILE*
  int stream_fd_ = -1;
  uint64_t stream_left_ = 0;  // sample bytes the stream's header still owes
  AudioFormat format_;
  bool failed_ = false;
  std::string error_;
};

// Finishes every writer and then puts all the files in place at once, as the core's
// CommitTogether does; on failure none is replaced, all are abandoned and `failed` says which.
bool CommitTogether(std::span<AudioFileWriter* const> writers, size_t* failed = nullptr);

}  // namespace zym

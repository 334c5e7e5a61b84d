// A file that appears under its target name only when it is complete: the bytes go to a
// temporary file in the target's folder, which Commit renames over the target. Anything short
// of a successful Commit removes the temporary file and leaves the target as it was.
// Any thread, one object per thread.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace zym {

class AtomicFile {
 public:
  AtomicFile() = default;
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  // Creates the temporary file beside `target` (a link is followed to the file it names).
  // False when the target is not a regular file or the folder refuses a new file.
  bool Open(const std::string& target);
  // Appends at the end.
  bool Write(std::span<const uint8_t> bytes);
  // Overwrites bytes already written, at `offset` from the start.
  bool WriteAt(uint64_t offset, std::span<const uint8_t> bytes);
  uint64_t Size() const { return size_; }
  // Gives the file the mode a plain create (or the replaced file) would have, flushes it to
  // disk and renames it over the target.
  bool Commit();
  // Removes the temporary file; the target is untouched.
  void Abandon();
  // Why the last step failed, for logs.
  const std::string& Error() const { return error_; }

 private:
  bool Fail();

  int fd_ = -1;
  std::string path_;  // the real target
  std::string temp_;
  unsigned mode_ = 0666;
  bool keep_mode_ = false;
  uint64_t size_ = 0;
  std::string error_;
};

// Writes `bytes` as the whole new content of `target` through an AtomicFile. Returns an empty
// text on success, else why it failed; the old file is then as it was.
std::string WriteFileAtomically(const std::string& target, std::span<const uint8_t> bytes);

}  // namespace zym

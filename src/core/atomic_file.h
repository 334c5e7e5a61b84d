// A file that appears under its target name only when it is complete: the bytes go to a
// temporary file (kTemporaryPrefix and six characters, within any name limit) in the target's
// folder, which Commit flushes and renames over the target. Anything short of a successful
// Commit removes the temporary file and leaves the target as it was; while it is open, the
// temporary file is recorded for RemoveTemporaryFiles (temp_files.h).
// Any thread, one object per thread.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/temp_files.h"

namespace zym {

// Why Open refused a target before anything was written. (GCC's -Wshadow takes a scoped
// enumerator for a shadow of the song's kNone.)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"
enum class WriteRefusal {
  kNone,
  kNotRegular,         // it exists and is not a regular file (a folder, a FIFO, a device)
  kNotWritable,        // it exists and the user may not write it
  kFolderNotWritable,  // its folder refuses a new file
  kSameAsInput,        // it is the file being read
};
#pragma GCC diagnostic pop

class AtomicFile {
 public:
  AtomicFile() = default;
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  // Creates the temporary file beside `target` (a link is followed to the file it names).
  // Refuses, before anything is written, a target that is not a regular file, that the user may
  // not write, or whose folder refuses a new file.
  bool Open(const std::string& target);
  // The same, and also refuses a target that is the same file as `input`.
  bool Open(const std::string& target, const std::string& input);
  // Why the last Open refused; kNone when it succeeded or failed for another reason (Error()).
  WriteRefusal Refusal() const { return refusal_; }
  // Appends at the end.
  bool Write(std::span<const uint8_t> bytes);
  // Writes at `offset` from the start, over bytes already written or past the end (an encoder
  // that seeks back to fill in its header, or forward over a gap).
  bool WriteAt(uint64_t offset, std::span<const uint8_t> bytes);
  // Cuts what was written to its first `size` bytes (a file rewritten shorter in place).
  bool Truncate(uint64_t size);
  // Reads back what was written at `offset`, for an encoder that checks its own header; the
  // number of bytes read, -1 on failure.
  int64_t ReadAt(uint64_t offset, std::span<uint8_t> bytes);
  // The end of what was written so far.
  uint64_t Size() const { return size_; }
  // Gives the file the mode a plain create (or the replaced file) would have, flushes it to
  // disk, renames it over the target and flushes the folder.
  bool Commit();
  // Commit in two steps, for CommitTogether: everything but the rename, then the rename.
  bool Prepare();
  bool Publish();
  // Removes the temporary file; the target is untouched.
  void Abandon();
  // Why the last Open or step failed, said of the target so that it follows its name: "is not
  // a regular file", "could not be written (No space left on device)".
  const std::string& Error() const { return error_; }

 private:
  bool OpenChecked(const std::string& target, const std::string* input);
  bool Refuse(WriteRefusal refusal, std::string error);
  bool Fail();
  void CloseFolder();

  int fd_ = -1;
  int folder_fd_ = -1;
  TemporaryFile temp_;
  std::string name_;  // the real target's name in its folder
  bool keep_mode_ = false;
  bool prepared_ = false;
  mode_t mode_ = 0;
  uid_t uid_ = 0;
  gid_t gid_ = 0;
  uint64_t size_ = 0;
  WriteRefusal refusal_ = WriteRefusal::kNone;
  std::string error_;
};

// True when both name one file: the same device and inode, or the same path once links are
// resolved (for names that do not exist yet). Any thread. (Views, not strings, so that a
// file's own exact-match helper of the same name still wins overload resolution there.)
bool SameFile(std::string_view a, std::string_view b);

// Commits a set of files as one: each is written out and flushed first, and only then are they
// renamed over their targets, one right after the other, with the cleanup signals held back.
// A failure or a kill before the renames leaves every old file; on failure all are abandoned
// and `failed` (when given) says which one failed.
bool CommitTogether(std::span<AtomicFile* const> files, size_t* failed = nullptr);

// Writes `bytes` as the whole new content of `target` through an AtomicFile. Returns an empty
// text on success, else why it failed (as AtomicFile::Error says it); the old file is then as
// it was.
std::string WriteFileAtomically(const std::string& target, std::span<const uint8_t> bytes);

}  // namespace zym

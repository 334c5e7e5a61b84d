#include "core/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace zym {
namespace {

// The path a name leads to: links followed as far as they go, even to a file not there yet.
std::string ResolvedPath(std::string path) {
  // The limit ends a chain of links that loops back on itself.
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode) || stat(path.c_str(), &st) == 0)
      break;
    // A link to a file not there yet: follow it by hand, since realpath stops here.
    std::string to(4096, '\0');
    const ssize_t n = readlink(path.c_str(), to.data(), to.size());
    // readlink cuts a long text without saying so, so a result that fills the buffer may be
    // incomplete and is not followed.
    if (n <= 0 || static_cast<size_t>(n) >= to.size()) break;
    to.resize(static_cast<size_t>(n));
    const std::filesystem::path from(path);
    // A relative link counts from the folder that holds it: /a/link leading to b/c becomes /a/b/c.
    path = to.front() == '/' ? to : (from.parent_path() / to).string();
  }
  std::error_code ec;
  const std::filesystem::path resolved = std::filesystem::weakly_canonical(path, ec);
  if (ec) return std::filesystem::absolute(path, ec).lexically_normal().string();
  return resolved.string();
}

}  // namespace

bool SameFile(std::string_view a_view, std::string_view b_view) {
  if (a_view.empty() || b_view.empty()) return false;
  const std::string a(a_view), b(b_view);
  struct stat sa {
  }, sb{};
  const bool a_exists = stat(a.c_str(), &sa) == 0;
  const bool b_exists = stat(b.c_str(), &sb) == 0;
  if (a_exists && b_exists) return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
  // Only one name leads to a file, so they differ; paths are compared just when stat fails for
  // both.
  if (a_exists != b_exists) return false;
  return ResolvedPath(a) == ResolvedPath(b);
}

AtomicFile::~AtomicFile() {
  Abandon();
}

// The message is built first because Abandon makes system calls that may change errno.
bool AtomicFile::Fail() {
  error_ = std::string("could not be written (") + std::strerror(errno) + ")";
  Abandon();
  return false;
}

bool AtomicFile::Refuse(WriteRefusal refusal, std::string error) {
  refusal_ = refusal;
  error_ = std::move(error);
  Abandon();
  return false;
}

void AtomicFile::CloseFolder() {
  if (folder_fd_ >= 0) close(folder_fd_);
  folder_fd_ = -1;
}

bool AtomicFile::Open(const std::string& target) {
  return OpenChecked(target, nullptr);
}

bool AtomicFile::Open(const std::string& target, const std::string& input) {
  return OpenChecked(target, &input);
}

bool AtomicFile::OpenChecked(const std::string& target, const std::string* input) {
  Abandon();
  error_.clear();
  refusal_ = WriteRefusal::kNone;
  size_ = 0;
  keep_mode_ = false;
  if (target.empty()) return Refuse(WriteRefusal::kNone, "has no name");
  if (input && SameFile(target, *input))
    return Refuse(WriteRefusal::kSameAsInput, "is the same file as the input");

  // A link, even one to a file not there yet, is written through: the link stays a link.
  std::string path = target;
  struct stat st {};
  if (lstat(target.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) path = ResolvedPath(target);
  if (stat(path.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode)) return Refuse(WriteRefusal::kNotRegular, "is not a regular file");
    // The rename would replace a file whatever its own permission says; ask it first.
    if (faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0)
      return Refuse(WriteRefusal::kNotWritable,
                    std::string("may not be written (") + std::strerror(errno) + ")");
    keep_mode_ = true;
    mode_ = st.st_mode & 07777;
    uid_ = st.st_uid;
    gid_ = st.st_gid;
  } else if (errno != ENOENT && errno != ENOTDIR) {  // a missing folder is refused below
    return Refuse(WriteRefusal::kNone,
                  std::string("cannot be written (") + std::strerror(errno) + ")");
  }

  const size_t slash = path.rfind('/');
  name_ = slash == std::string::npos ? path : path.substr(slash + 1);
  const std::string folder = slash == std::string::npos ? "."
                             : slash == 0               ? "/"
                                                        : path.substr(0, slash);
  if (name_.empty() || name_ == "." || name_ == "..")
    return Refuse(WriteRefusal::kNotRegular, "names a folder");
  folder_fd_ = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // A folder we may write but not list still takes the file; it only cannot be flushed.
  if (folder_fd_ < 0 && errno == EACCES)
    folder_fd_ = open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (folder_fd_ < 0 || faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0) {
    if (errno == ENOENT || errno == ENOTDIR)
      return Refuse(WriteRefusal::kFolderNotWritable, "cannot be made: its folder does not exist");
    return Refuse(
        WriteRefusal::kFolderNotWritable,
        std::string("is in a folder that may not be written (") + std::strerror(errno) + ")");
  }
  // What killed writers left beside this target goes before a new temporary file joins it.
  SweepDeadTemporaryFiles(folder_fd_);

  // A new file takes the mode a plain create gives (umask, default ACLs); a replaced file's
  // content stays private until its own mode is given back in Commit.
  fd_ = CreateTemporaryFile(folder_fd_, keep_mode_ ? 0600 : 0666, temp_);
  if (fd_ < 0) {
    const int e = errno;
    const bool folder_refuses = e == EACCES || e == EPERM || e == EROFS;
    return Refuse(folder_refuses ? WriteRefusal::kFolderNotWritable : WriteRefusal::kNone,
                  folder_refuses ? std::string("is in a folder that may not be written (") +
                                       std::strerror(e) + ")"
                                 : std::string("could not be written (") + std::strerror(e) + ")");
  }
  return true;
}

bool AtomicFile::Write(std::span<const uint8_t> bytes) {
  return WriteAt(size_, bytes);
}

bool AtomicFile::WriteAt(uint64_t offset, std::span<const uint8_t> bytes) {
  if (fd_ < 0) {
    if (error_.empty()) error_ = "could not be written";
    return false;
  }
  size_t done = 0;
  // pwrite may take only part of the bytes, so the loop goes on from where it stopped; a call
  // broken off by a signal is repeated.
  while (done < bytes.size()) {
    const ssize_t n =
        pwrite(fd_, bytes.data() + done, bytes.size() - done, static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    // A write of nothing sets no errno, and Fail needs one for its message.
    if (n == 0) errno = ENOSPC;
    if (n <= 0) return Fail();
    done += static_cast<size_t>(n);
  }
  // With 100 bytes written, 8 more at offset 0 leave the size at 100, while 10 at offset 120 make
  // it 130. Write therefore still appends at the end after a header is rewritten.
  size_ = std::max(size_, offset + bytes.size());
  return true;
}

bool AtomicFile::Truncate(uint64_t size) {
  if (fd_ < 0) {
    if (error_.empty()) error_ = "could not be written";
    return false;
  }
  while (ftruncate(fd_, static_cast<off_t>(size)) != 0)
    if (errno != EINTR) return Fail();
  size_ = size;
  return true;
}

// Gives fewer bytes than asked for when the file ends first. A failed read, unlike a failed write,
// neither sets error_ nor drops the temporary file.
int64_t AtomicFile::ReadAt(uint64_t offset, std::span<uint8_t> bytes) {
  if (fd_ < 0) return -1;
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n =
        pread(fd_, bytes.data() + done, bytes.size() - done, static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  return static_cast<int64_t>(done);
}

bool AtomicFile::Prepare() {
  if (prepared_) return true;
  if (fd_ < 0) {
    if (error_.empty()) error_ = "could not be written";
    return false;
  }
  if (keep_mode_) {
    // Root replacing a user's file leaves it theirs; others may keep at most its group.
    struct stat st {};
    if (fstat(fd_, &st) == 0 && (st.st_uid != uid_ || st.st_gid != gid_) &&
        fchown(fd_, uid_, gid_) != 0 && st.st_gid != gid_) {
      [[maybe_unused]] const int ignored = fchown(fd_, static_cast<uid_t>(-1), gid_);
    }
    if (fchmod(fd_, mode_) != 0) return Fail();
  }
  if (fsync(fd_) != 0) return Fail();
  const int fd = fd_;
  fd_ = -1;
  if (close(fd) != 0) return Fail();
  prepared_ = true;
  return true;
}

bool AtomicFile::Commit() {
  if (!Prepare()) return false;
  return Publish();
}

bool AtomicFile::Publish() {
  if (!prepared_) {
    if (error_.empty()) error_ = "could not be written";
    return false;
  }
  prepared_ = false;
  if (renameat(folder_fd_, temp_.name, folder_fd_, name_.c_str()) != 0) return Fail();
  ForgetTemporaryFile(temp_);
  // The new file is in place whatever this says; some file systems cannot flush a folder.
  fsync(folder_fd_);
  CloseFolder();
  return true;
}

void AtomicFile::Abandon() {
  prepared_ = false;
  if (fd_ >= 0) {
    close(fd_);
    fd_ = -1;
  }
  DeleteTemporaryFile(temp_);
  CloseFolder();
}

bool CommitTogether(std::span<AtomicFile* const> files, size_t* failed) {
  const auto each = [&](bool (AtomicFile::*step)()) {
    for (size_t i = 0; i < files.size(); ++i) {
      if ((files[i]->*step)()) continue;
      if (failed) *failed = i;
      for (AtomicFile* file : files) file->Abandon();
      return false;
    }
    return true;
  };
  if (!each(&AtomicFile::Prepare)) return false;
  // Only renames are left: a signal's cleanup waits until all of them are done.
  CleanupSignalsHeld held;
  return each(&AtomicFile::Publish);
}

std::string WriteFileAtomically(const std::string& target, std::span<const uint8_t> bytes) {
  AtomicFile file;
  if (file.Open(target) && file.Write(bytes) && file.Commit()) return {};
  return file.Error().empty() ? "could not be written" : file.Error();
}

}  // namespace zym

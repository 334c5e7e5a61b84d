#include "core/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace zym {

AtomicFile::~AtomicFile() {
  Abandon();
}

bool AtomicFile::Fail() {
  error_ = std::strerror(errno);
  Abandon();
  return false;
}

bool AtomicFile::Open(const std::string& target) {
  Abandon();
  error_.clear();
  size_ = 0;
  path_ = target;
  struct stat st {};
  if (lstat(target.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    if (char* real = realpath(target.c_str(), nullptr)) {
      path_ = real;
      std::free(real);
    }
  }
  keep_mode_ = false;
  mode_ = 0666;
  if (stat(path_.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode)) {
      error_ = "not a regular file";
      return false;
    }
    keep_mode_ = true;
    mode_ = st.st_mode & 07777;
  }
  temp_ = path_ + ".XXXXXX";
  fd_ = mkstemp(temp_.data());
  if (fd_ < 0) {
    error_ = std::strerror(errno);
    temp_.clear();
    return false;
  }
  return true;
}

bool AtomicFile::Write(std::span<const uint8_t> bytes) {
  if (!WriteAt(size_, bytes)) return false;
  size_ += bytes.size();
  return true;
}

bool AtomicFile::WriteAt(uint64_t offset, std::span<const uint8_t> bytes) {
  if (fd_ < 0) {
    if (error_.empty()) error_ = "the file is not open";
    return false;
  }
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n =
        pwrite(fd_, bytes.data() + done, bytes.size() - done, static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) errno = ENOSPC;
    if (n <= 0) return Fail();
    done += static_cast<size_t>(n);
  }
  return true;
}

bool AtomicFile::Commit() {
  if (fd_ < 0) {
    if (error_.empty()) error_ = "the file is not open";
    return false;
  }
  // mkstemp makes the file 0600; a plain create would have honoured the umask.
  mode_t mode = static_cast<mode_t>(mode_);
  if (!keep_mode_) {
    const mode_t mask = umask(0);
    umask(mask);
    mode &= ~mask;
  }
  if (fchmod(fd_, mode) != 0 || fsync(fd_) != 0) return Fail();
  const int fd = fd_;
  fd_ = -1;
  if (close(fd) != 0) {
    error_ = std::strerror(errno);
    unlink(temp_.c_str());
    temp_.clear();
    return false;
  }
  if (rename(temp_.c_str(), path_.c_str()) != 0) {
    error_ = std::strerror(errno);
    unlink(temp_.c_str());
    temp_.clear();
    return false;
  }
  temp_.clear();
  return true;
}

void AtomicFile::Abandon() {
  if (fd_ >= 0) {
    close(fd_);
    fd_ = -1;
  }
  if (!temp_.empty()) {
    unlink(temp_.c_str());
    temp_.clear();
  }
}

std::string WriteFileAtomically(const std::string& target, std::span<const uint8_t> bytes) {
  AtomicFile file;
  if (file.Open(target) && file.Write(bytes) && file.Commit()) return {};
  return file.Error().empty() ? "write failed" : file.Error();
}

}  // namespace zym

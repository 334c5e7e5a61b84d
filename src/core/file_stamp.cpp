/*
 * Fingerprints files by size, modification time and content hash, so that a later look can tell
 * whether the content differs. StampOf reads the whole file; ChangedSince does so only when the
 * sizes agree. FileStamps holds one stamp per path, and Remember has to run after each of the
 * program's own writes, or ChangedByOthers reports that write as foreign.
 */
#include "core/file_stamp.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cinttypes>
#include <cstdio>

namespace zym {
namespace {

// FNV-1a: a change by another program is what it must catch, not a forgery.
void Hash(uint64_t& h, const unsigned char* bytes, size_t n) {
  // The running hash carries over between calls, so hashing a file in chunks gives the same value
  // as hashing it in one piece.
  for (size_t i = 0; i < n; ++i) h = (h ^ bytes[i]) * 0x100000001b3u;
}

}  // namespace

std::string FileStamp::ToText() const {
  // The longest text is 20 + 1 + 20 + 1 + 16 characters and the closing zero, 59 in all.
  char text[80];
  std::snprintf(text, sizeof text, "%" PRIu64 " %" PRId64 " %016" PRIx64, size, modified_ns, hash);
  return text;
}

std::optional<FileStamp> FileStamp::FromText(const std::string& text) {
  FileStamp s;
  int used = 0;
  // %n is not counted among the 3 conversions; it stores how far the scan got, so text left over
  // after the hash is rejected.
  if (std::sscanf(text.c_str(), "%" SCNu64 " %" SCNd64 " %" SCNx64 "%n", &s.size, &s.modified_ns,
                  &s.hash, &used) != 3 ||
      static_cast<size_t>(used) != text.size())
    return std::nullopt;
  return s;
}

std::optional<FileStamp> StampOf(const std::string& path) {
  // O_NONBLOCK keeps the open from waiting for a writer when the path is a FIFO, which S_ISREG
  // then turns away.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return std::nullopt;
  }
  FileStamp stamp;
  stamp.modified_ns = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  stamp.hash = 0xcbf29ce484222325u;
  unsigned char buffer[64 * 1024];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    Hash(stamp.hash, buffer, static_cast<size_t>(n));
    // Counted from the bytes read, not from st_size, so size and hash describe the same bytes.
    stamp.size += static_cast<uint64_t>(n);
  }
  close(fd);
  return stamp;
}

bool ChangedSince(const FileStamp& stamp, const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return false;
  if (static_cast<uint64_t>(st.st_size) != stamp.size) return true;
  const std::optional<FileStamp> now = StampOf(path);
  return now && now->hash != stamp.hash;
}

void FileStamps::Remember(const std::string& path) {
  if (const std::optional<FileStamp> stamp = StampOf(path))
    stamps_[path] = *stamp;
  else
    stamps_.erase(path);
}

std::optional<FileStamp> FileStamps::Find(const std::string& path) const {
  const auto it = stamps_.find(path);
  if (it == stamps_.end()) return std::nullopt;
  return it->second;
}

bool FileStamps::ChangedByOthers(const std::string& path) const {
  const auto it = stamps_.find(path);
  return it != stamps_.end() && ChangedSince(it->second, path);
}

}  // namespace zym

// What a file held when this program last read or wrote it, so that a later write can tell
// whether another program has changed it since and ask before replacing that work. Any
// thread; a FileStamps is not shared.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace zym {

struct FileStamp {
  uint64_t size = 0;
  int64_t modified_ns = 0;  // modification time, nanoseconds since the epoch
  uint64_t hash = 0;        // of the whole content
  bool operator==(const FileStamp&) const = default;

  // "SIZE MODIFIED HASH", as an autosave's note keeps it; nullopt for a text not of that form.
  std::string ToText() const;
  static std::optional<FileStamp> FromText(const std::string& text);
};

// The stamp of the regular file `path` as it is now; nullopt when it cannot be read.
std::optional<FileStamp> StampOf(const std::string& path);
// True when `path` no longer holds what `stamp` says: another size or content. A file that is
// gone is not changed (writing it loses nothing), nor one that was only touched.
bool ChangedSince(const FileStamp& stamp, const std::string& path);

// The files this program read or wrote, by path, with their stamps.
class FileStamps {
 public:
  // Records what `path` holds now (after a read or a write); forgets it when it is unreadable.
  void Remember(const std::string& path);
  void Remember(const std::string& path, const FileStamp& stamp) { stamps_[path] = stamp; }
  void Forget(const std::string& path) { stamps_.erase(path); }
  std::optional<FileStamp> Find(const std::string& path) const;
  // True when this program knows `path` and another program has changed it since.
  bool ChangedByOthers(const std::string& path) const;

 private:
  std::map<std::string, FileStamp> stamps_;
};

}  // namespace zym

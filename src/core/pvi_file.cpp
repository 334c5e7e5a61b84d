/*
 * Reads and writes the small text file that holds a pan and a volume for each track, and moves
 * those values to and from a song's defaults. Reading goes from ReadPviFile through ParsePvi to a
 * PviValues, and writing goes through FormatPvi to an atomic replacement of the file. The numbers
 * stay 32 bits wide in PviValues, so range checks happen only when they are stored in a song. The
 * functions for the file beside a song derive its name from the song's and reduce the outcome to a
 * bool. Both directions refuse a path that is the song file itself.
 */
#include "core/pvi_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <span>

#include "core/atomic_file.h"
#include "core/own_texts.h"

namespace zym {

namespace {

constexpr uint8_t kResetPan = kCentrePan;
constexpr uint8_t kResetVolume = 200;

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// A word of the file as a number: an optional sign, then digits only. Past the 32-bit range
// the value stays at the limit, as a dialog field's does, so long words cannot overflow.
std::optional<int32_t> ParseWord(std::string_view word) {
  size_t i = 0;
  bool negative = false;
  // The sign is consumed here, so a word that is only "+" or "-" has nothing left and is rejected
  // by the next test.
  if (i < word.size() && (word[i] == '+' || word[i] == '-')) negative = word[i++] == '-';
  if (i == word.size()) return std::nullopt;
  // This is 2147483648, the magnitude of the lowest 32-bit number and one more than the highest.
  // "-2147483648" thus comes out exactly, while "2147483648" is brought down to 2147483647 at the
  // return.
  constexpr int64_t kLimit = int64_t{INT32_MAX} + 1;
  int64_t value = 0;
  for (; i < word.size(); ++i) {
    if (!IsDigit(word[i])) return std::nullopt;
    // Limiting the value after each digit keeps the next multiplication far inside 64 bits, while
    // the loop still checks the remaining characters for non-digits.
    value = std::min(kLimit, value * 10 + (word[i] - '0'));
  }
  return static_cast<int32_t>(negative ? -value : std::min<int64_t>(value, INT32_MAX));
}

// The lowest 8 bits of a value, as the automatic load stores it.
uint8_t LowBits(int32_t value) {
  // For example 268 gives 12 and -1 gives 255.
  return static_cast<uint8_t>(static_cast<uint32_t>(value) & 0xFF);
}

// The .pvi would be the song itself (through links, or as hard links of each other).
bool IsTheSong(const std::string& path, const std::string& song_path) {
  // An empty path on either side counts as no match, so a song without a file yet blocks nothing.
  return !path.empty() && !song_path.empty() && SameFile(path, song_path);
}

}  // namespace

PviValues ResetPanVolume() {
  PviValues v;
  v.pan.fill(kResetPan);
  v.volume.fill(kResetVolume);
  return v;
}

PviValues DefaultsOf(const SongData& song) {
  PviValues v;
  for (size_t t = 0; t < kTrackCount; ++t) {
    v.pan[t] = song.default_pan[t];
    v.volume[t] = song.default_volume[t];
  }
  return v;
}

bool InRange(const PviValues& values) {
  for (size_t t = 0; t < kTrackCount; ++t) {
    if (values.pan[t] < 0 || values.pan[t] > kMaxPan) return false;
    if (values.volume[t] < 0 || values.volume[t] > kMaxVolume) return false;
  }
  return true;
}

// Judges each value by itself, unlike StoreDefaults: one that is still too high after the cut to 8
// bits leaves that track's old default in place, and the others are stored.
void StoreLowBits(SongData& song, const PviValues& values) {
  for (size_t t = 0; t < kTrackCount; ++t) {
    // 255 means "not set" in a note, and a pan above 12 makes a song file that does not load.
    if (const uint8_t pan = LowBits(values.pan[t]); pan <= kMaxPan) song.default_pan[t] = pan;
    if (const uint8_t volume = LowBits(values.volume[t]); volume <= kMaxVolume)
      song.default_volume[t] = volume;
  }
}

// All or nothing: the whole set is checked before the first assignment, so a false result means
// the song is unchanged.
bool StoreDefaults(SongData& song, const PviValues& values) {
  if (!InRange(values)) return false;
  for (size_t t = 0; t < kTrackCount; ++t) {
    song.default_pan[t] = static_cast<uint8_t>(values.pan[t]);
    song.default_volume[t] = static_cast<uint8_t>(values.volume[t]);
  }
  return true;
}

// Writes pan then volume for track 0, then for track 1 and so on, one number a line. ParsePvi
// relies on this order and takes the "\r" as a blank.
std::string FormatPvi(const PviValues& values) {
  std::string text;
  for (size_t t = 0; t < kTrackCount; ++t) {
    text += std::to_string(values.pan[t]) + "\r\n";
    text += std::to_string(values.volume[t]) + "\r\n";
  }
  return text;
}

PviStatus ParsePvi(std::string_view text, PviValues& out) {
  std::array<int32_t, kPviValueCount> numbers{};
  size_t count = 0;
  size_t i = 0;
  // What follows the 32nd number is not read.
  while (count < numbers.size()) {
    while (i < text.size() && IsBlank(text[i])) ++i;
    if (i == text.size()) break;
    const size_t start = i;
    while (i < text.size() && !IsBlank(text[i])) ++i;
    const std::optional<int32_t> number = ParseWord(text.substr(start, i - start));
    // One bad word rejects the file, and out keeps its former contents, as it is assigned only
    // after all the numbers are read.
    if (!number) return PviStatus::kNotANumber;
    numbers[count++] = *number;
  }
  if (count < numbers.size()) return PviStatus::kTooFew;
  PviValues values;
  for (size_t t = 0; t < kTrackCount; ++t) {
    // Even places are pans and odd ones volumes: track 3 takes numbers 6 and 7, counted from 0.
    values.pan[t] = numbers[2 * t];
    values.volume[t] = numbers[2 * t + 1];
  }
  out = values;
  return PviStatus::kOk;
}

// The texts lack a subject so that they can follow a file name. The system text matters only for a
// failed open, read or write.
std::string PviProblem(PviStatus status, const std::string& system) {
  switch (status) {
    case PviStatus::kOk:
      return {};
    case PviStatus::kCannotOpen:
      return system.empty() ? "cannot be read" : system;
    case PviStatus::kSameAsSong:
      return std::string(OwnTextOf(OwnText::kOpenSongsOwnFile));
    case PviStatus::kTooLarge:
      return "is too large for a pan and volume file";
    case PviStatus::kNotANumber:
      return "holds something other than whole numbers";
    case PviStatus::kTooFew:
      return "holds fewer than 32 numbers";
    case PviStatus::kWriteFailed:
      return system.empty() ? "could not be written" : system;
  }
  return {};
}

PviReadResult ReadPviFile(const std::string& path, const std::string& song_path) {
  PviReadResult result;
  std::string system;
  // Reads system by reference, so the detail must be set before this is called.
  auto finish = [&](PviStatus status) {
    result.status = status;
    result.why = PviProblem(status, system);
    return result;
  };
  if (IsTheSong(path, song_path)) return finish(PviStatus::kSameAsSong);
  // Non-blocking, so that a FIFO or a device under the name cannot hold the editor.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    system = errno == ENOENT ? "does not exist"
                             : std::string("cannot be read (") + std::strerror(errno) + ")";
    return finish(PviStatus::kCannotOpen);
  }
  struct stat st {};
  // Asks about the open descriptor, not the path, so the file checked is the one read below.
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    system = S_ISDIR(st.st_mode) ? "is a folder" : "is not a regular file";
    close(fd);
    return finish(PviStatus::kCannotOpen);
  }
  // The one byte beyond the limit shows that a file is too large without reading the rest of it.
  std::string text(kMaxPviBytes + 1, '\0');
  size_t size = 0;
  bool failed = false;
  while (size < text.size()) {
    const ssize_t n = read(fd, text.data() + size, text.size() - size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      failed = true;
      system = std::string("cannot be read (") + std::strerror(errno) + ")";
    }
    if (n <= 0) break;
    size += static_cast<size_t>(n);
  }
  close(fd);
  if (failed) return finish(PviStatus::kCannotOpen);
  if (size > kMaxPviBytes) return finish(PviStatus::kTooLarge);
  // Drops the unused zero bytes, which are not blanks and would make ParsePvi reject the last
  // word.
  text.resize(size);
  return finish(ParsePvi(text, result.values));
}

PviStatus WritePviFile(const std::string& path, const PviValues& values,
                       const std::string& song_path, std::string* why) {
  PviStatus status = PviStatus::kSameAsSong;
  std::string system;
  if (!IsTheSong(path, song_path)) {
    const std::string text = FormatPvi(values);
    const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(text.data()),
                                         text.size());
    // An empty string from the writer means success.
    system = WriteFileAtomically(path, bytes);
    status = system.empty() ? PviStatus::kOk : PviStatus::kWriteFailed;
  }
  if (why) *why = PviProblem(status, system);
  return status;
}

// Only a dot fourth from the end marks an extension: "tune.abc" becomes "tune.pvi", but
// "tune.midi" becomes "tune.midi.pvi" and "a.b/c" becomes "a.b/c.pvi".
std::string PviNameFor(const std::string& song_name) {
  const size_t n = song_name.size();
  // An "extension" holding a "/" belongs to a folder's name; replacing it would leave the folder.
  const bool extension =
      n > 4 && song_name[n - 4] == '.' && song_name.find('/', n - 3) == std::string::npos;
  if (extension) return song_name.substr(0, n - 3) + "pvi";
  return song_name + ".pvi";
}

std::optional<std::string> AutomaticPviPath(const std::string& song_path) {
  if (song_path.size() <= 4) return std::nullopt;
  std::string path = PviNameFor(song_path);
  // A song saved as "x.pvi" would be its own .pvi file.
  if (path == song_path) return std::nullopt;
  return path;
}

// On false the song is untouched and the reason is dropped. True means the file was read, even if
// StoreLowBits passed over some values.
bool LoadPviBesideSong(SongData& song, const std::string& song_path) {
  const std::optional<std::string> path = AutomaticPviPath(song_path);
  if (!path) return false;
  const PviReadResult read = ReadPviFile(*path, song_path);
  if (read.status != PviStatus::kOk) return false;
  StoreLowBits(song, read.values);
  return true;
}

// A name of four characters or fewer, a clash with the song and a failed write all give the same
// false.
bool SavePviBesideSong(const SongData& song, const std::string& song_path) {
  const std::optional<std::string> path = AutomaticPviPath(song_path);
  if (!path) return false;
  return WritePviFile(*path, DefaultsOf(song), song_path) == PviStatus::kOk;
}

}  // namespace zym

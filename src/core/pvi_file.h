// The ".pvi" file: the default pan and volume of the sixteen tracks as 32 decimal integers,
// each followed by CR LF, in the order pan 0, volume 0, pan 1, ... volume 15. Reading takes
// the first 32 numbers separated by any white space, as they stand, and leaves what follows
// unread; a file that does not start with 32 numbers is refused as a whole, changing nothing.
// Writing goes through the atomic writer, so a failed write leaves the old file as it was.
// UI thread only.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/song_data.h"

namespace zym {

inline constexpr int kPviValueCount = 2 * kTrackCount;
// A file written by us is under 200 bytes; anything far larger is not a .pvi file.
inline constexpr size_t kMaxPviBytes = 4096;

// Pans and volumes as integers: the dialog writes its fields as they stand, and a file is read
// as it stands, so either may be out of range.
struct PviValues {
  std::array<int32_t, kTrackCount> pan{};
  std::array<int32_t, kTrackCount> volume{};

  bool operator==(const PviValues&) const = default;
};

enum class PviStatus : uint8_t {
  kOk,
  kCannotOpen,   // missing, unreadable or not a regular file
  kSameAsSong,   // the path names the song file itself
  kTooLarge,     // more than kMaxPviBytes
  kNotANumber,   // a word that is not a signed decimal integer
  kTooFew,       // fewer than 32 numbers
  kWriteFailed,  // the new file could not be made; the old one is untouched
};

// Pans 6 and volumes 200, as a new song has them.
PviValues ResetPanVolume();
PviValues DefaultsOf(const SongData& song);
// Every pan within 0 .. kMaxPan and every volume within 0 .. kMaxVolume.
bool InRange(const PviValues& values);
// Stores the values as the song's defaults; values out of range are refused (false) and the
// song keeps its defaults.
bool StoreDefaults(SongData& song, const PviValues& values);
// The automatic load's store: each value as its lowest 8 bits, without a range test (300
// gives 44). Where those bits are no value a note may carry (a pan above 12, 255 in either),
// that track keeps its default, so that a note placed later cannot make the song unloadable.
void StoreLowBits(SongData& song, const PviValues& values);

// The file's text for `values`.
std::string FormatPvi(const PviValues& values);
// Parses a file's text: its first 32 numbers, untested. On anything but kOk, `out` is left
// as it was.
PviStatus ParsePvi(std::string_view text, PviValues& out);

// Why a .pvi file could not be read or written, said of the file to follow its name; empty for
// kOk. `system` is the reason the file could not be opened or written, when there was one.
std::string PviProblem(PviStatus status, const std::string& system = {});

struct PviReadResult {
  PviStatus status = PviStatus::kCannotOpen;
  PviValues values;  // meaningful only when status is kOk
  std::string why;   // PviProblem of the status
};
// Reads a regular file of at most kMaxPviBytes. `song_path`, when not empty, names the song
// file, which is never read as a .pvi file (kSameAsSong).
PviReadResult ReadPviFile(const std::string& path, const std::string& song_path = {});
// Writes the values (in range or not) as the whole new content of `path`: kOk or kWriteFailed.
// `song_path`, when not empty, names the song file, which is never replaced (kSameAsSong).
// `why`, when given, receives PviProblem of the result.
PviStatus WritePviFile(const std::string& path, const PviValues& values,
                       const std::string& song_path = {}, std::string* why = nullptr);

// The .pvi name that goes with a song file name: a name longer than four characters whose
// fourth character from the end is "." gets "pvi" in place of its last three characters (so
// "x.pvi" stays "x.pvi", never doubled); any other name (also one whose last three characters
// hold a "/") gets ".pvi" appended, so the result stays in the song's folder.
std::string PviNameFor(const std::string& song_name);
// The .pvi file read after a song load and written after a song save, beside the song: none
// for a name of four characters or less, and none for a song whose .pvi name is its own.
std::optional<std::string> AutomaticPviPath(const std::string& song_path);

// The automatic steps, silent: read the .pvi beside the song into its defaults with
// StoreLowBits (false, with the defaults unchanged, when there is none or it is damaged), and
// write the song's defaults
// beside it (false when nothing was written).
bool LoadPviBesideSong(SongData& song, const std::string& song_path);
bool SavePviBesideSong(const SongData& song, const std::string& song_path);

}  // namespace zym

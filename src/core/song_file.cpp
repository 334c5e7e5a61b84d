/*
 * Converts the song document to the bytes of a song file and back. After the header, each track
 * with events has a block of five arrays, in the order positions, keys, lengths, volumes and pans,
 * which takes 8 bytes per event. LoadSong reads the file into memory and passes it to
 * LoadSongFromBytes, which has Validate check the whole layout before it fills the pools and
 * notifies the listener. SaveSong writes what SerializeSong builds. Validate, LoadSongFromBytes
 * and SerializeSong each spell out the same layout, so a change to it must be made in all three.
 */
#include "core/song_file.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "core/atomic_file.h"
#include "core/drum_names.h"
#include "core/input_file.h"
#include "core/le_bytes.h"
#include "core/note_lists.h"

namespace zym {

namespace {

// Each entry has a seventh byte for the terminating zero, which is not part of the file;
// comparisons use kMagicBytes.
constexpr char kMagics[3][7] = {"Zym-01", "Zym-02", "Zym-03"};
constexpr size_t kMagicBytes = 6;

// Returns the index in kMagics plus one, so 0 is left to mean an unknown or too short magic.
int MagicVersion(std::span<const uint8_t> bytes) {
  if (bytes.size() < kMagicBytes) return 0;
  for (int v = 0; v < 3; ++v)
    if (std::memcmp(bytes.data(), kMagics[v], kMagicBytes) == 0) return v + 1;
  return 0;
}

FileResult Corrupt(std::string detail) {
  return FileResult::Failure(kMsgCorrupt, kCaptionLoadError, std::move(detail));
}

// Header field offsets of track t.
size_t TrackField(int t, size_t offset) {
  // The 18 bytes before the tracks are magic 6, wait 2, grid 2 and loop 8. Within a track, freq is
  // at 0, instrument at 2, pipi at 3 and the event count at 4. The count of track 15 is thus at 18
  // + 90 + 4 = 112 and ends at 114, the header size.
  return 18 + 6 * size_t(t) + offset;
}

// Checks everything the file claims before the song is touched, so that a refused file
// leaves the reset song as it was.
FileResult Validate(std::span<const uint8_t> bytes) {
  if (MagicVersion(bytes) == 0) return Corrupt("not a song file (unknown magic)");
  if (bytes.size() < kSongHeaderBytes) return Corrupt("the header ends early");
  const uint8_t* h = bytes.data();
  if (ReadLE16(h + 6) == 0) return Corrupt("the tempo (wait) is 0");
  // A zero in either would make StepsPerMeasure, and with it the score extent, 0.
  if (h[8] == 0 || h[9] == 0) return Corrupt("beats per measure or steps per beat is 0");

  size_t at = kSongHeaderBytes;
  for (int t = 0; t < kTrackCount; ++t) {
    const size_t n = ReadLE16(h + TrackField(t, 4));
    if (n > NOTES_PER_TRACK)
      return Corrupt("track " + std::string(1, TrackName(t)) + " has more than 4096 events");
    if (n == 0) continue;
    // `at` never passes the end of the bytes, because each block is checked before it is added, so
    // the unsigned subtraction cannot wrap.
    if (bytes.size() - at < 8 * n)
      return Corrupt("track " + std::string(1, TrackName(t)) + " ends early");
    const uint8_t* pos = h + at;
    const uint8_t* keys = pos + 4 * n;
    const uint8_t* lengths = keys + n;
    // Skips the lengths and the volumes. Volumes need no check: 0 to 254 are levels and 255 is
    // NO_CHANGE.
    const uint8_t* pans = lengths + 2 * n;
    // Starting at -1 lets the first event stand at position 0.
    int64_t last = -1;
    for (size_t i = 0; i < n; ++i) {
      const int32_t p = static_cast<int32_t>(ReadLE32(pos + 4 * i));
      const auto bad = [&](const char* what) {
        return Corrupt("track " + std::string(1, TrackName(t)) + ", event " +
                       std::to_string(i + 1) + ": " + what);
      };
      // Stored values of 2^31 and above turn negative in the cast and are refused here too.
      if (p < 0 || p > kMaxEventPos) return bad("position out of range");
      // Equal positions are refused as well. The loader links events in file order without
      // sorting, so the list's order rests on this check.
      if (p <= last) return bad("positions do not increase");
      // Length 0 marks a free record, so such an event would be linked in the list yet count as
      // free.
      if (lengths[i] == 0) return bad("length 0");
      if (keys[i] >= kKeyCount && keys[i] != NO_CHANGE) return bad("key out of range");
      if (pans[i] > kMaxPan && pans[i] != NO_CHANGE) return bad("pan out of range");
      last = p;
    }
    at += 8 * n;
  }
  return FileResult::Success();
}

bool InstrumentInRange(int track, int instrument) {
  return IsMelodyTrack(track) ? instrument < 100 : instrument < kDrumCount;
}

}  // namespace

// Looks at the magic alone, so 0 does not promise that LoadSong will accept the rest.
int ProbeSongFile(const std::string& path) {
  // Only a regular file is read: a FIFO would block the caller for ever.
  if (!CheckRegularFile(path).empty()) return 1;
  std::ifstream in(path, std::ios::binary);
  uint8_t magic[kMagicBytes];
  if (!in.read(reinterpret_cast<char*>(magic), kMagicBytes)) return 1;
  return MagicVersion(magic) ? 0 : 1;
}

FileResult LoadSongFromBytes(SongData& song, std::span<const uint8_t> bytes) {
  // Comes before the check so that even a refused file leaves a document with pools and default
  // values.
  if (!song.HasPools()) ResetSong(song);
  if (FileResult checked = Validate(bytes); !checked) return checked;
  const uint8_t* h = bytes.data();
  // In version 1 files the pipi byte is ignored and pipi becomes 0; versions 2 and 3 are read
  // alike.
  const bool old_version = MagicVersion(bytes) == 1;

  SongInfo& info = song.info;
  info.wait = ReadLE16(h + 6);
  info.beats_per_measure = h[8];
  info.steps_per_beat = h[9];
  info.loop_start = static_cast<int32_t>(ReadLE32(h + 10));
  info.loop_end = static_cast<int32_t>(ReadLE32(h + 14));
  size_t at = kSongHeaderBytes;
  for (int t = 0; t < kTrackCount; ++t) {
    TrackInfo& track = song.Track(t);
    track.freq = ReadLE16(h + TrackField(t, 0));
    // An instrument beyond the tables (a newer program's drum, damage) becomes the first one.
    const uint8_t instrument = h[TrackField(t, 2)];
    track.instrument = InstrumentInRange(t, instrument) ? instrument : 0;
    track.pipi = (!old_version && h[TrackField(t, 3)] != 0) ? 1 : 0;

    const size_t n = ReadLE16(h + TrackField(t, 4));
    NotePool& pool = song.Pool(t);
    ClearPool(pool);
    // Events fill records 0 to n - 1 in file order, so a non-empty list starts at record 0.
    track.first = n ? 0 : kNone;
    const uint8_t* block = h + at;
    for (size_t i = 0; i < n; ++i) {
      Note& rec = pool.notes[i];
      // For three events the prev links are -1, 0, 1 and the next links 1, 2, -1; the -1 at either
      // end is kNone.
      rec.prev = static_cast<NoteIndex>(static_cast<int>(i) - 1);
      rec.next = i + 1 < n ? static_cast<NoteIndex>(i + 1) : kNone;
      rec.pos = static_cast<int32_t>(ReadLE32(block + 4 * i));
      rec.key = block[4 * n + i];
      // A volume or pan event spans one step, whatever a damaged file says.
      rec.length = rec.key == NO_CHANGE ? 1 : block[5 * n + i];
      rec.volume = block[6 * n + i];
      rec.pan = block[7 * n + i];
    }
    // Advances exactly as Validate did, which is why the reads in this loop need no bounds checks
    // of their own.
    at += 8 * n;
    // Other programs may have written overlapping notes; end each at the next one.
    FixOverlaps(song, t);
  }

  // The voices are built from the tracks' instrument and pipi, so this has to wait until the
  // tracks are loaded.
  RebuildAllVoices(song);
  SongListener& out = *song.listener;
  out.SetPlayPosition(0);
  out.ScrollViewTo(0);
  out.ShowPlayerPosition(0, 0);
  out.SetScoreExtent(info.ScoreExtent());
  out.RebuildGridPictures(info.beats_per_measure, info.steps_per_beat);
  return FileResult::Success();
}

FileResult LoadSong(SongData& song, const std::string& path) {
  if (const std::string why = CheckRegularFile(path); !why.empty())
    return FileResult::Failure(kMsgNoAccess, kCaptionLoadError, why);
  std::ifstream in(path, std::ios::binary);
  if (!in)
    return FileResult::Failure(kMsgNoAccess, kCaptionLoadError,
                               std::string("cannot be read (") + std::strerror(errno) + ")");
  // A valid song is never larger than kMaxSongBytes; anything after that is ignored.
  std::vector<uint8_t> bytes(kMaxSongBytes);
  // A file shorter than the buffer sets eof and fail on the stream, which is normal here; only
  // bad() signals a read error.
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (in.bad()) return FileResult::Failure(kMsgNoAccess, kCaptionLoadError, "cannot be read");
  // Cuts the buffer to what was read; otherwise its zero filling would pass for file data and hide
  // a truncated block.
  bytes.resize(static_cast<size_t>(in.gcount()));
  return LoadSongFromBytes(song, bytes);
}

std::vector<uint8_t> SerializeSong(const SongData& song) {
  const SongInfo& info = song.info;
  std::array<int, kTrackCount> counts{};
  size_t total = 0;
  // Without pools the counts stay 0, and the result is a header with no blocks.
  for (int t = 0; t < kTrackCount && song.HasPools(); ++t)
    total += counts[t] = CountEvents(song, t);
  std::vector<uint8_t> out;
  out.reserve(kSongHeaderBytes + 8 * total);
  bool new_drums = false;
  for (int t = kMelodyTracks; t < kTrackCount - 1; ++t) new_drums |= song.Track(t).instrument >= 12;
  // The first magic is never written, so a version 1 song gets a newer one when saved, and its
  // pipi bytes count on the next load.
  const char* magic = new_drums ? kMagics[2] : kMagics[1];
  for (size_t i = 0; i < kMagicBytes; ++i) out.push_back(static_cast<uint8_t>(magic[i]));
  AppendLE16(out, info.wait);
  out.push_back(info.beats_per_measure);
  out.push_back(info.steps_per_beat);
  AppendLE32(out, static_cast<uint32_t>(info.loop_start));
  AppendLE32(out, static_cast<uint32_t>(info.loop_end));
  for (int t = 0; t < kTrackCount; ++t) {
    const TrackInfo& track = song.Track(t);
    AppendLE16(out, track.freq);
    out.push_back(track.instrument);
    out.push_back(track.pipi);
    AppendLE16(out, static_cast<uint16_t>(counts[t]));
  }
  if (!song.HasPools()) return out;
  for (int t = 0; t < kTrackCount; ++t) {
    // Follows the links, so events come out in list order and free records are left out. Record
    // indices are not saved: a loaded song has its events packed from record 0.
    const auto walk = [&](auto&& emit) {
      for (NoteIndex i = song.Track(t).first; i != kNone; i = song.At(t, i).next)
        emit(song.At(t, i));
    };
    // One pass per field, because the file keeps each field of a track as its own array. Each pass
    // must emit as many events as the count in the header.
    walk([&](const Note& n) { AppendLE32(out, static_cast<uint32_t>(n.pos)); });
    walk([&](const Note& n) { out.push_back(n.key); });
    walk([&](const Note& n) { out.push_back(n.length); });
    walk([&](const Note& n) { out.push_back(n.volume); });
    walk([&](const Note& n) { out.push_back(n.pan); });
  }
  return out;
}

FileResult SaveSong(const SongData& song, const std::string& path) {
  // The new file replaces the old one only once it is complete, so a failure keeps the old.
  if (std::string error = WriteFileAtomically(path, SerializeSong(song)); !error.empty())
    return FileResult::Failure(kMsgNoAccess, kCaptionSaveError, std::move(error));
  return FileResult::Success();
}

}  // namespace zym

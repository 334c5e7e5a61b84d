// zymbala-cli info SONG: the song as JSON.
#include <cstdio>
#include <fstream>
#include <memory>

#include "cli/command.h"
#include "core/song_data.h"

namespace zym::cli {

namespace {

// Loads one song and prints its header fields, then its tracks with their notes, as JSON on
// stdout. Loading comes first, so a song that fails to load prints no JSON. The magic is read from
// the file separately, as its first six bytes. Notes are reached by following next from
// track.first until kNone, so they appear in list order.
std::string ReadMagic(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  char magic[6] = {};
  in.read(magic, sizeof magic);
  return std::string(magic, static_cast<size_t>(in.gcount()));
}

int RunInfo(std::span<const std::string> args) {
  if (args.size() != 1) return UsageError("info", "expects one song file");
  auto song = std::make_unique<SongData>();
  if (!LoadSongOrReport(*song, args[0])) return kBadInput;
  const SongInfo& info = song->info;
  std::printf("{\n  \"magic\": \"%s\",\n", ReadMagic(args[0]).c_str());
  std::printf("  \"wait\": %d,\n  \"beats_per_measure\": %d,\n  \"steps_per_beat\": %d,\n",
              info.wait, info.beats_per_measure, info.steps_per_beat);
  std::printf("  \"loop_start\": %d,\n  \"loop_end\": %d,\n  \"tracks\": [\n", info.loop_start,
              info.loop_end);
  for (int t = 0; t < kTrackCount; ++t) {
    const TrackInfo& track = song->Track(t);
    std::printf("    {\"freq\": %d, \"instrument\": %d, \"pipi\": %d, \"events\": [", track.freq,
                track.instrument, track.pipi);
    // The separator goes before each note, so the first gets a bare newline and no comma trails
    // the last.
    const char* sep = "\n";
    for (NoteIndex i = track.first; i != kNone; i = song->At(t, i).next) {
      const Note& n = song->At(t, i);
      std::printf("%s      {\"pos\": %d, \"key\": %d, \"length\": %d, \"volume\": %d, \"pan\": %d}",
                  sep, n.pos, n.key, n.length, n.volume, n.pan);
      sep = ",\n";
    }
    // A track without notes closes as [] on one line.
    std::printf("%s]}%s\n", track.first == kNone ? "" : "\n    ", t + 1 < kTrackCount ? "," : "");
  }
  std::printf("  ]\n}\n");
  return kOk;
}

const RegisterCommand kInfo({"info", "SONG", "print the song as JSON", RunInfo});

}  // namespace

}  // namespace zym::cli

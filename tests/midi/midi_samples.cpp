// Writes the songs that the outside readers check: for each, NAME.mid (the export) and
// NAME.json (the song and repeat count it came from). Usage: midi_samples DIR
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>

#include "midi/midi_writer.h"
#include "support/song_fixtures.h"

namespace zym {
namespace {

// Puts the song into one JSON object by joining strings. The values are all numbers, so nothing
// needs escaping, and an event's NO_CHANGE fields appear as that constant's number, which a reader
// has to know.
std::string SongJson(const SongData& song, int repeat) {
  const SongInfo& info = song.info;
  std::string out = "{\"wait\": " + std::to_string(info.wait) +
                    ", \"beats_per_measure\": " + std::to_string(info.beats_per_measure) +
                    ", \"steps_per_beat\": " + std::to_string(info.steps_per_beat) +
                    ", \"loop_start\": " + std::to_string(info.loop_start) +
                    ", \"loop_end\": " + std::to_string(info.loop_end) +
                    ", \"repeat\": " + std::to_string(repeat) + ", \"tracks\": [";
  for (int t = 0; t < kTrackCount; ++t) {
    const TrackInfo& track = song.Track(t);
    out += std::string(t ? ", " : "") + "{\"freq\": " + std::to_string(track.freq) +
           ", \"instrument\": " + std::to_string(track.instrument) +
           ", \"pipi\": " + std::to_string(track.pipi) + ", \"events\": [";
    // Empty until the first event is written, so a track without events gives [] and no comma
    // follows the last event, which JSON would reject.
    const char* sep = "";
    for (const auto& [pos, key, length, volume, pan] : test::Events(song, t)) {
      out += sep;
      out += "{\"pos\": " + std::to_string(pos) + ", \"key\": " + std::to_string(key) +
             ", \"length\": " + std::to_string(length) + ", \"volume\": " + std::to_string(volume) +
             ", \"pan\": " + std::to_string(pan) + "}";
      sep = ", ";
    }
    out += "]}";
  }
  return out + "]}\n";
}

bool Write(const std::string& dir, const std::string& name, const SongData& song, int repeat) {
  MidiExportOptions options = DefaultMidiExportOptions(2024);
  options.repeat = repeat;
  TakeWaveformPrograms(options, song.info);
  const FileResult result = ExportStandardMidi(song, options, dir + "/" + name + ".mid");
  if (!result) {
    std::fprintf(stderr, "%s: %s\n", name.c_str(), result.detail.c_str());
    return false;
  }
  std::ofstream(dir + "/" + name + ".json") << SongJson(song, repeat);
  return true;
}

}  // namespace
}  // namespace zym

int main(int argc, char** argv) {
  using namespace zym;
  if (argc != 2) {
    std::fprintf(stderr, "usage: midi_samples DIR\n");
    return 2;
  }
  const std::string dir = argv[1];
  bool ok = true;

  // Track 0 starts a second note at step 2 while the first lasts to step 8, changes only the
  // volume at step 3, and strikes key 45 again at step 6 while it still sounds. Track 1 overlaps
  // its notes with pipi set.
  auto overlap = test::NewSong();
  test::AppendEvent(*overlap, 0, 0, 45, 8, 200, 6);
  test::AppendEvent(*overlap, 0, 2, 48, 8, 255, 3);
  test::AppendEvent(*overlap, 0, 3, NO_CHANGE, 1, 50, NO_CHANGE);
  test::AppendEvent(*overlap, 0, 6, 45, 1, 120, 3);
  overlap->Track(1).pipi = 1;
  test::AppendEvent(*overlap, 1, 0, 50, 4, 200, 6);
  test::AppendEvent(*overlap, 1, 1, 52, 4, 200, 6);
  test::AppendEvent(*overlap, 8, 0, 30, 4, 200, 6);
  test::AppendEvent(*overlap, 9, 0, 30, 1, 180, 6);
  // &= does not short-circuit, so each song is still written after an earlier one has failed; the
  // failure shows in the exit status.
  ok &= Write(dir, "overlap", *overlap, 2);

  // No track has an event at steps 64 to 127, the looped part, though the 255-step note on track 0
  // reaches across all of it. Track 2 has events on both sides of the loop.
  auto empty_loop = test::NewSong();
  empty_loop->info.loop_start = 64;
  empty_loop->info.loop_end = 128;
  test::AppendEvent(*empty_loop, 0, 0, 45, 255, 200, 6);
  test::AppendEvent(*empty_loop, 2, 4, 40, 2, 200, 6);
  test::AppendEvent(*empty_loop, 2, 130, 40, 2, 200, 6);
  test::AppendEvent(*empty_loop, 8, 8, 30, 1, 200, 6);
  ok &= Write(dir, "empty_loop", *empty_loop, 3);

  // At 8 steps a beat this wait gives 8 * 65535 * 1000 = 524280000 microseconds a beat, more than
  // the 16777215 that the three-byte tempo field can hold.
  auto slow = test::NewSong();
  slow->info.wait = 65535;
  slow->info.steps_per_beat = 8;
  slow->info.loop_end = 16;
  test::AppendEvent(*slow, 0, 1, 45, 2, 200, 6);
  ok &= Write(dir, "slow_tempo", *slow, 2);

  auto looped = test::NewSong();
  looped->info.beats_per_measure = 3;
  looped->info.steps_per_beat = 6;
  looped->info.loop_start = 36;
  looped->info.loop_end = 72;
  looped->Track(3).freq = 1100;
  // Steps run to 78, past the loop end at 72. The notes on track 3 last 5 steps but start 3 apart,
  // so they overlap, and s % 8 spreads the hits over all eight drum tracks.
  for (int s = 0; s < 80; s += 3) {
    test::AppendEvent(*looped, 0, s, 30 + s % 24, 2, s % 5 ? 180 : 255, s % 13);
    test::AppendEvent(*looped, 3, s + 1, 50, 5, 160, 6);
    test::AppendEvent(*looped, 8 + s % 8, s, 20 + s % 40, 1, 1 + s * 3, 6);
  }
  // A hit on the last step of the loop, whose end falls on the start of the next pass. The hits
  // above put track 15 at steps 15, 39 and 63, so 71 keeps its events in order.
  test::AppendEvent(*looped, 15, 71, 50, 1, 200, 6);
  ok &= Write(dir, "repeated_loop", *looped, 3);

  // The quietest volumes still sound: velocity 1, never a note-on of velocity 0.
  auto quiet = test::NewSong();
  quiet->info.loop_end = 16;
  test::AppendEvent(*quiet, 0, 0, 45, 2, 0, 6);
  test::AppendEvent(*quiet, 0, 2, 47, 2, 1, 6);
  test::AppendEvent(*quiet, 0, 4, 48, 2, 255, 6);
  test::AppendEvent(*quiet, 0, 6, 50, 2, 2, 6);
  // Volume 0 means something else on a drum track: the hit is left out, while the melody note of
  // volume 0 above still gets velocity 1.
  test::AppendEvent(*quiet, 8, 0, 30, 1, 0, 6);
  test::AppendEvent(*quiet, 8, 1, 30, 1, 1, 6);
  test::AppendEvent(*quiet, 9, 1, 30, 1, 3, 6);
  ok &= Write(dir, "quiet_notes", *quiet, 2);

  // The loop ends before it starts, and four passes are asked for. Both notes lie before step 20.
  auto inverted = test::NewSong();
  inverted->info.loop_start = 40;
  inverted->info.loop_end = 20;
  test::AppendEvent(*inverted, 0, 4, 45, 2, 200, 6);
  test::AppendEvent(*inverted, 8, 19, 45, 2, 200, 6);
  ok &= Write(dir, "inverted_loop", *inverted, 4);
  return ok ? 0 : 1;
}

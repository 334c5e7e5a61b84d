// Feeds arbitrary bytes to the MIDI reader and the import: the reader must refuse or read
// them, never reading out of bounds; whatever it reads must become a song that keeps the list
// invariants and a sound header, and that saves to a file the song loader takes back.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "core/edit_history.h"
#include "core/list_check.h"
#include "core/song_file.h"
#include "midi/midi_import.h"

namespace {

[[noreturn]] void Fail(const char* what, const std::string& detail = {}) {
  std::fprintf(stderr, "%s %s\n", what, detail.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static auto song = std::make_unique<zym::SongData>();
  static auto again = std::make_unique<zym::SongData>();
  zym::SmfFile file;
  const zym::FileResult parsed = zym::ParseMidiBytes({data, size}, file);
  if (!parsed) {
    if (parsed.detail.empty()) Fail("a refused file has no reason");
    return 0;
  }
  // The grid changes the arithmetic: try the file's own choice, the usual and the finest.
  for (const int steps : {zym::kAutomaticImportSteps, 4, zym::kMaxImportSteps}) {
    zym::ClearHistory(*song);
    zym::ResetSong(*song);
    const zym::ImportReport report = zym::BuildSongFromSmf(file, {steps}, *song);
    (void)zym::DescribeLeftOut(report);
    if (const std::string problem = zym::CheckSongLists(*song); !problem.empty())
      Fail("an imported song breaks its lists:", problem);
    const zym::SongInfo& info = song->info;
    if (info.wait < 1 || info.wait > 2000) Fail("wait out of range");
    if (steps != zym::kAutomaticImportSteps && info.steps_per_beat != steps)
      Fail("the chosen grid was not taken");
    if (info.steps_per_beat < zym::kMinImportSteps || info.steps_per_beat > zym::kMaxImportSteps ||
        info.beats_per_measure < 1)
      Fail("grid out of range");
    if (info.loop_start != 0 || info.loop_end <= 0 || info.loop_end % info.StepsPerMeasure() != 0 ||
        info.loop_end > zym::kImportMeasures * info.StepsPerMeasure())
      Fail("loop out of range");
    const std::vector<uint8_t> saved = zym::SerializeSong(*song);
    zym::ResetSong(*again);
    if (!zym::LoadSongFromBytes(*again, saved) || zym::SerializeSong(*again) != saved)
      Fail("an imported song does not save and load back the same");
  }
  return 0;
}
